#include "app/run_outputs.h"

#include <functional>
#include <iostream>
#include <utility>

#include "app/state_dump.h"
#include "robot/robot.h"

namespace zorv {
namespace {

bool WriteFile(const std::string& path, const std::string& what,
               const std::function<void(std::ostream&)>& write) {
  std::ofstream out(path, std::ios::binary);
  if (out) write(out);
  // The close flushes: a full disk shows only there.
  out.close();
  if (!out) {
    std::cerr << "zorv: cannot write the " << what << " to " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

RunOutputs::RunOutputs(std::optional<std::string> events_path,
                       std::optional<std::string> state_path)
    : events_path_(std::move(events_path)), state_path_(std::move(state_path)) {}

void RunOutputs::StartStream(sim::EventRecorder& recorder) {
  if (!events_path_) return;
  events_out_.open(*events_path_, std::ios::binary);
  if (events_out_) recorder.StreamTo(&events_out_);
}

bool RunOutputs::Finish(sim::EventRecorder& recorder, Robot& robot, double end_seconds,
                        const std::string& end_reason) {
  bool written = true;
  if (events_path_) {
    recorder.StreamTo(nullptr);
    events_out_.close();
    if (!events_out_) {
      std::cerr << "zorv: cannot write the event stream to " << *events_path_ << "\n";
      written = false;
    }
  }
  if (state_path_) {
    written &= WriteFile(*state_path_, "state dump", [&](std::ostream& out) {
      WriteRobotState(robot, out);
      out << "\n";
    });
  }
  std::cerr << summary_.Format(end_seconds, end_reason) << "\n";
  return written;
}

}  // namespace zorv
