#include "gui/control_input.h"

#include <optional>

#include <QMouseEvent>

#include "gui/form_window.h"
#include "gui/twips.h"

namespace zorv::gui {
namespace {

std::optional<MouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::kLeft;
    case Qt::RightButton:
      return MouseButton::kRight;
    case Qt::MiddleButton:
      return MouseButton::kMiddle;
    default:
      return std::nullopt;
  }
}

int ButtonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons & Qt::LeftButton) mask |= static_cast<int>(MouseButton::kLeft);
  if (buttons & Qt::RightButton) mask |= static_cast<int>(MouseButton::kRight);
  if (buttons & Qt::MiddleButton) mask |= static_cast<int>(MouseButton::kMiddle);
  return mask;
}

}  // namespace

ControlInput::ControlInput(Control& control, FormWindow& window, QWidget& area, PassOn pass_on,
                           std::function<void(QPoint)> select_at)
    : QObject(&area),
      control_(control),
      window_(window),
      area_(area),
      pass_on_(pass_on),
      select_at_(std::move(select_at)) {}

bool ControlInput::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      if (window_.detached()) return true;
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      window_.NoteMousePosition(mouse.globalPosition().toPoint());
      // While the window is dragged the control sees nothing of the mouse.
      if (window_.FilterDragEvent(event->type(), mouse)) return true;
      const bool used = OnMouse(event->type(), mouse);
      return used && pass_on_ == PassOn::kNo;
    }
    default:
      return false;
  }
}

bool ControlInput::OnMouse(QEvent::Type type, const QMouseEvent& event) {
  if (!control_.enabled) return true;

  const QPoint local = area_.mapFromGlobal(event.globalPosition().toPoint());
  const int x = PixelsToTwips(local.x());
  const int y = PixelsToTwips(local.y());
  switch (type) {
    case QEvent::MouseButtonPress: {
      const std::optional<MouseButton> button = ToMouseButton(event.button());
      if (!button) return true;
      in_double_click_ = false;
      if (select_at_) select_at_(local);
      if (const auto down = control_.on_mouse_down) down(*button, x, y);
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      const std::optional<MouseButton> button = ToMouseButton(event.button());
      if (!button) return true;
      if (select_at_) select_at_(local);
      if (*button != MouseButton::kLeft) {
        if (const auto down = control_.on_mouse_down) down(*button, x, y);
        return true;
      }
      in_double_click_ = true;
      if (const auto dbl = control_.on_dbl_click) dbl();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const std::optional<MouseButton> button = ToMouseButton(event.button());
      if (!button) return true;
      const bool after_double_click = in_double_click_ && *button == MouseButton::kLeft;
      if (*button == MouseButton::kLeft) in_double_click_ = false;
      const bool over_control = area_.rect().contains(local);
      if (const auto up = control_.on_mouse_up) up(*button, x, y);
      if (*button == MouseButton::kLeft && !after_double_click && over_control) {
        if (const auto click = control_.on_click) click();
      }
      return true;
    }
    case QEvent::MouseMove:
      if (const auto move = control_.on_mouse_move) move(ButtonMask(event.buttons()), x, y);
      return true;
    default:
      return false;
  }
}

}  // namespace zorv::gui
