#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "app/run_summary.h"
#include "sim/event_recorder.h"

namespace zorv {

class Robot;

// What a run leaves behind, the same for `zorv simulate` and `zorv gui`: the event stream,
// written to its file as the records are made; at the end the state dump and the one-line
// summary on the standard error.
class RunOutputs {
 public:
  RunOutputs(std::optional<std::string> events_path, std::optional<std::string> state_path);

  // From now on every record goes to the event stream's file.
  void StartStream(sim::EventRecorder& recorder);
  // Counts a record for the summary.
  void Count(const sim::EventRecorder::Record& record) { summary_.Add(record); }
  const RunSummary& summary() const { return summary_; }

  // After the end record: closes the event stream, writes the state dump of `robot` and
  // prints the summary. Returns whether every file was written.
  bool Finish(sim::EventRecorder& recorder, Robot& robot, double end_seconds,
              const std::string& end_reason);

 private:
  std::optional<std::string> events_path_;
  std::optional<std::string> state_path_;
  std::ofstream events_out_;
  RunSummary summary_;
};

}  // namespace zorv
