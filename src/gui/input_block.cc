#include "gui/input_block.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zorv::gui {
namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputBlock::InputBlock(std::function<bool(const QWidget& window)> blocked)
    : blocked_(std::move(blocked)) {
  QCoreApplication::instance()->installEventFilter(this);
}

InputBlock::~InputBlock() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event) {
  if (!IsInput(event->type()) || !watched->isWidgetType()) return false;
  const QWidget* window = static_cast<QWidget*>(watched)->window();
  return window != nullptr && blocked_(*window);
}

}  // namespace zorv::gui
