#include "gui/form_window.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "gui/control_views.h"
#include "gui/qt_text.h"
#include "gui/skin.h"
#include "gui/twips.h"

namespace zorv::gui {
namespace {

// Windows with a fixed dialog border and an empty caption; the others have no border
// and no title bar. A dialog border asks for the close button alone: a window that asks
// for no button at all gets every one from an X window manager.
constexpr std::array<std::string_view, 2> kDialogBorderForms = {"Heeh", "Chat"};

bool HasDialogBorder(const Form& form) {
  return std::find(kDialogBorderForms.begin(), kDialogBorderForms.end(), form.name()) !=
         kDialogBorderForms.end();
}

Qt::WindowFlags FlagsFor(const Form& form, bool topmost) {
  Qt::WindowFlags flags = HasDialogBorder(form)
                              ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint
                              : Qt::Window | Qt::FramelessWindowHint;
  if (topmost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

WindowState StateOf(Qt::WindowStates states) {
  if (states & Qt::WindowMinimized) return WindowState::kMinimized;
  if (states & Qt::WindowMaximized) return WindowState::kMaximized;
  return WindowState::kNormal;
}

// The area of a control, for stacking: a control lies above every larger one (a panel
// or background picture is the ground of what it holds); equal ones keep the form's order.
long Area(const Control& control) {
  return static_cast<long>(std::max(control.width, 0)) * std::max(control.height, 0);
}

}  // namespace

FormWindow::FormWindow(Form& form) : QWidget(nullptr, FlagsFor(form, form.topmost)), form_(form) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QString::fromStdString(form.name()));
  shown_.topmost = form.topmost;

  std::vector<Control*> controls;
  for (const auto& control : form.controls()) controls.push_back(control.get());
  std::stable_sort(controls.begin(), controls.end(),
                   [](const Control* a, const Control* b) { return Area(*a) > Area(*b); });
  for (Control* control : controls) views_.push_back(MakeControlView(*control, *this));
  Sync();
}

FormWindow::~FormWindow() {
  detached_ = true;
  for (const auto& view : views_) view->Detach();
}

QWidget* FormWindow::ControlWidget(const std::string& control_name) const {
  for (const auto& view : views_) {
    if (view->control().name() == control_name) return &view->widget();
  }
  return nullptr;
}

void FormWindow::Sync() {
  if (detached_) return;
  SyncWindow();
  for (const auto& view : views_) view->Sync();
  SyncShowState();
}

void FormWindow::SyncWindow() {
  applying_ = true;
  if (form_.topmost != shown_.topmost) {
    // New flags take the window off the screen; SyncShowState puts it back.
    setWindowFlags(FlagsFor(form_, form_.topmost));
    shown_.topmost = form_.topmost;
    shown_.visible = false;
  }
  if (form_.caption != shown_.caption) {
    // An empty title would show the program's name instead.
    setWindowTitle(form_.caption.empty() ? QString(" ") : ToQString(form_.caption));
    shown_.caption = form_.caption;
  }
  if (form_.width != shown_.width || form_.height != shown_.height) {
    setFixedSize(std::max(TwipsToPixels(form_.width), 1), std::max(TwipsToPixels(form_.height), 1));
    shown_.width = form_.width;
    shown_.height = form_.height;
  }
  if (form_.left != shown_.left || form_.top != shown_.top) {
    const QPoint place(TwipsToPixels(form_.left), TwipsToPixels(form_.top));
    if (pos() != place) move(place);
    shown_.left = form_.left;
    shown_.top = form_.top;
  }
  applying_ = false;
}

void FormWindow::SyncShowState() {
  if (form_.visible == shown_.visible &&
      (!form_.visible || form_.window_state == shown_.state)) {
    return;
  }
  applying_ = true;
  if (!form_.visible) {
    hide();
  } else {
    switch (form_.window_state) {
      case WindowState::kMinimized:
        showMinimized();
        break;
      case WindowState::kMaximized:
        showMaximized();
        break;
      case WindowState::kNormal:
        showNormal();
        break;
    }
  }
  applying_ = false;
  shown_.visible = form_.visible;
  shown_.state = form_.window_state;
}

void FormWindow::BeginDrag() {
  if (detached_) return;
  drag_offset_ = last_mouse_ - pos();
  QWindow* handle = windowHandle();
  drag_ = (handle != nullptr && handle->startSystemMove()) ? Drag::kDesktop : Drag::kFollowMouse;
}

bool FormWindow::FilterDragEvent(QEvent::Type type, const QMouseEvent& event) {
  if (drag_ == Drag::kNone) return false;
  switch (type) {
    case QEvent::MouseMove:
      if (!(event.buttons() & Qt::LeftButton)) break;  // the release went elsewhere
      if (drag_ == Drag::kFollowMouse) move(event.globalPosition().toPoint() - drag_offset_);
      return true;
    case QEvent::MouseButtonRelease:
      if (event.button() == Qt::LeftButton) drag_ = Drag::kNone;
      return true;
    default:
      break;
  }
  drag_ = Drag::kNone;
  return false;
}

void FormWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintFormBackground(painter, rect());
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (applying_ || detached_) return;
  // Moved by the operator (or the desktop): the form follows.
  const QPoint place = pos();
  if (place == QPoint(TwipsToPixels(form_.left), TwipsToPixels(form_.top))) return;
  form_.left = PixelsToTwips(place.x());
  form_.top = PixelsToTwips(place.y());
  shown_.left = form_.left;
  shown_.top = form_.top;
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || applying_ || detached_) return;
  if (!form_.visible) return;
  form_.window_state = StateOf(windowState());
  shown_.state = form_.window_state;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The form hides itself, or stays.
  event->ignore();
  if (!detached_ && form_.on_close) form_.on_close();
}

}  // namespace zorv::gui
