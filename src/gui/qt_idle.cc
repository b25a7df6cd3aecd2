#include "gui/qt_idle.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace zorv::gui {

void ProcessQtEvents(Duration max_wait) {
  using std::chrono::milliseconds;
  const auto ms = std::chrono::ceil<milliseconds>(max_wait).count();
  if (ms <= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // The timer's event ends the wait when nothing else does.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  wake.start(static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max())));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace zorv::gui
