#include "app/desktop_robot.h"

#ifdef _WIN32
#include <cstdio>
#include <cstdlib>

#include "app/operator_recording.h"

namespace zorv {

DesktopRobot::DesktopRobot(Settings& settings)
    : loop_(ClockKind::kSystem, settings),
      desktop_{loop_, windows_, library_, front_end_, settings},
      robot_(desktop_) {
  ReportToRecorder(front_end_, recorder_);
  windows_.set_on_note([this](const std::string& text) { recorder_.Note(text); });
}

DesktopRobot::~DesktopRobot() {
  // What the run cost across processes, for the benchmarks that measure it.
  if (std::getenv("ZORV_CROSS_PROCESS_COUNTS") == nullptr) return;
  std::fprintf(stderr, "zorv: %llu messages sent to other processes, %llu of them requests to the hook library\n",
               static_cast<unsigned long long>(windows_.sends_across()),
               static_cast<unsigned long long>(windows_.hook_requests()));
  std::fprintf(stderr, "zorv: %llu window operations; sent by kind:",
               static_cast<unsigned long long>(windows_.window_operations()));
  for (const auto& [kind, count] : windows_.sends_by_kind()) {
    std::fprintf(stderr, " 0x%llx %llu", static_cast<unsigned long long>(kind),
                 static_cast<unsigned long long>(count));
  }
  std::fprintf(stderr, "\n");
}

}  // namespace zorv
#endif
