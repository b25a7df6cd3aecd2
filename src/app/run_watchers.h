#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/journal_link.h"
#include "app/observer_fan_out.h"
#include "app/status_options.h"
#include "platform/event_loop.h"
#include "sim/event_recorder.h"

namespace zorv {

class Robot;
class StatusLink;

// What watches a run besides its transcript: the status page and the journal, as the
// options ask, attached to the engine's reports and the event stream's records.
class RunWatchers {
 public:
  RunWatchers(EventLoop& loop, Robot& robot, sim::EventRecorder& recorder);
  // Detaches whatever is still attached.
  ~RunWatchers();
  RunWatchers(const RunWatchers&) = delete;
  RunWatchers& operator=(const RunWatchers&) = delete;

  // Starts what the options ask for; 0, or the exit code when something cannot start (the
  // reason written to `err`): 2 for a status address that cannot be used, 1 for a data
  // directory another robot has.
  int Start(const StatusOptions& status, const JournalOptions& journal,
            const std::filesystem::path& data_dir, const std::string& command, std::ostream& err);
  // The run ended ("duration", "exit", ...): the journal records it, the status server stops.
  void End(const std::string& how);
  // The process is killed: the journal keeps what it committed and nothing else, the
  // status server stops, nothing more is watched. End() is never called.
  void Kill();
  // The journal's side, when journaling (for the soak's checks).
  JournalLink* journal_link() { return journal_.get(); }
  // The status server's port, 0 when there is none.
  int status_port() const;

 private:
  // Sends the event stream's records to the links (once).
  void WatchRecords();
  void Detach();

  EventLoop& loop_;
  Robot& robot_;
  sim::EventRecorder& recorder_;
  ObserverFanOut observers_;
  std::unique_ptr<StatusLink> status_;
  std::unique_ptr<JournalLink> journal_;
  bool attached_ = false;
};

}  // namespace zorv
