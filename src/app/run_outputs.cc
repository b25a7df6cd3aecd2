#include "app/run_outputs.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "app/state_dump.h"
#include "robot/robot.h"

namespace zorv {
namespace {

void CannotWrite(std::ostream& err, const std::string& what, const std::string& path, int error) {
  err << "zorv: cannot write the " << what << " to " << path << ": "
      << (error != 0 ? std::generic_category().message(error) : "a write error") << "\n";
}

bool OpenOutput(std::ofstream& out, const std::string& path, const std::string& what,
                std::ostream& err) {
  errno = 0;
  out.open(path, std::ios::binary | std::ios::trunc);
  if (out) return true;
  CannotWrite(err, what, path, errno);
  return false;
}

bool CloseOutput(std::ofstream& out, const std::string& path, const std::string& what,
                 std::ostream& err) {
  errno = 0;
  out.close();
  if (out) return true;
  CannotWrite(err, what, path, errno);
  return false;
}

}  // namespace

RunOutputs::RunOutputs(std::optional<std::string> events_path,
                       std::optional<std::string> state_path)
    : events_path_(std::move(events_path)), state_path_(std::move(state_path)) {}

bool RunOutputs::Open(std::ostream& err) {
  if (events_path_ && !OpenOutput(events_out_, *events_path_, "event stream", err)) return false;
  return !state_path_ || OpenOutput(state_out_, *state_path_, "state dump", err);
}

void RunOutputs::StartStream(sim::EventRecorder& recorder) {
  if (events_path_ && events_out_.is_open()) recorder.StreamTo(&events_out_);
}

bool RunOutputs::Finish(sim::EventRecorder& recorder, Robot& robot, double end_seconds,
                        const std::string& end_reason, std::ostream& err) {
  bool written = true;
  if (events_path_) {
    recorder.StreamTo(nullptr);
    written &= CloseOutput(events_out_, *events_path_, "event stream", err);
  }
  if (state_path_) {
    WriteRobotState(robot, state_out_);
    state_out_ << "\n";
    written &= CloseOutput(state_out_, *state_path_, "state dump", err);
  }
  err << summary_.Format(end_seconds, end_reason) << "\n";
  return written;
}

}  // namespace zorv
