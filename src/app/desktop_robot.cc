#include "app/desktop_robot.h"

#ifdef _WIN32
#include "app/operator_recording.h"

namespace zorv {

DesktopRobot::DesktopRobot(Settings& settings)
    : loop_(ClockKind::kSystem, settings),
      desktop_{loop_, windows_, library_, front_end_, settings},
      robot_(desktop_) {
  ReportToRecorder(front_end_, recorder_);
  windows_.set_on_note([this](const std::string& text) { recorder_.Note(text); });
}

}  // namespace zorv
#endif
