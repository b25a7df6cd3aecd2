#pragma once

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "app/run_summary.h"
#include "sim/event_recorder.h"

namespace zorv {

class Robot;

// What a run leaves behind, the same for every command that runs the robot: the event
// stream, written to its file as the records are made; at the end the state dump and the
// one-line summary on the standard error. Both files are opened before the run starts, so
// that a path that cannot be written is told at once, with the system's reason, instead of
// after the whole run.
class RunOutputs {
 public:
  RunOutputs(std::optional<std::string> events_path, std::optional<std::string> state_path);

  // Opens (and empties) the files asked for. False, having told `err` "zorv: cannot write
  // the event stream to PATH: why", when one cannot be written.
  bool Open(std::ostream& err);
  // From now on every record goes to the event stream's file.
  void StartStream(sim::EventRecorder& recorder);
  // Counts a record for the summary.
  void Count(const sim::EventRecorder::Record& record) { summary_.Add(record); }
  // The summary of a run whose service's records are another process's: RunSummary's
  // AddOutcome and CountOnlyNotes.
  void CountOutcome(RequestKind kind, RequestEnd end) { summary_.AddOutcome(kind, end); }
  void CountOnlyNotes() { summary_.CountOnlyNotes(); }
  const RunSummary& summary() const { return summary_; }

  // After the end record: closes the event stream, writes the state dump of `robot` and
  // prints the summary on `err`. Returns whether every file was written whole (the close
  // flushes: a full disk shows only there, and is told with its reason).
  bool Finish(sim::EventRecorder& recorder, Robot& robot, double end_seconds,
              const std::string& end_reason, std::ostream& err);

 private:
  std::optional<std::string> events_path_;
  std::optional<std::string> state_path_;
  std::ofstream events_out_;
  std::ofstream state_out_;
  RunSummary summary_;
};

}  // namespace zorv
