#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "journal/data_dir_lock.h"
#include "journal/journal.h"
#include "platform/event_loop.h"
#include "robot/robot.h"  // the engine's observer interface
#include "sim/event_recorder.h"

namespace zorv {

class Robot;

// The journal's options of a command: `--journal`, `--resume`.
struct JournalOptions {
  bool journal = false;
  bool resume = false;  // puts back what a run that did not end left queued; implies --journal
  bool wanted() const { return journal || resume; }
};

// The robot's side of the journal: records each request as the engine hears it (before
// it is queued), marks a SEND "sending" before its Send click, records each outcome and
// each mail the service accepts. At the first Start it puts back, in order, what a run
// that did not end left queued (with resume), or records it cleared.
class JournalLink : public EngineObserver {
 public:
  JournalLink(EventLoop& loop, Robot& robot, bool resume);
  ~JournalLink() override;
  JournalLink(const JournalLink&) = delete;
  JournalLink& operator=(const JournalLink&) = delete;

  // Takes the data directory, opens DIR/zorv.db and begins the run. False (the reason on
  // `err`) when another robot has the directory. A journal that cannot be used is one
  // note, and the robot runs without it.
  bool Open(const std::filesystem::path& dir, const std::string& command, std::ostream& err);
  // The run ends ("duration", "exit", "interrupted").
  void End(const std::string& how);
  bool journaling() const { return journal_ && journal_->working(); }
  // What a run that did not end left marked "sending", found at Open().
  const std::vector<journal::LeftRequest>& uncertain() const { return leftovers_.uncertain; }
  // The process is killed: what is written stays (for the next start to put into the
  // database), the data directory is free, and nothing more is journaled.
  void Abandon();
  // The journal's run, and the id of the request a queue entry stands for (0: none known).
  std::int64_t run() const { return journal_ ? journal_->run() : 0; }
  std::int64_t RequestIdOf(RequestKind kind, std::string_view entry) {
    return IdOf(kind, entry, false);
  }

  void OnRecord(const sim::EventRecorder::Record& record);

  // EngineObserver
  void RequestHeard(RequestKind kind, std::string_view member, std::string_view argument,
                    std::string_view refused) override;
  void SendClicking(std::string_view entry) override;
  void PartClicking(RequestKind kind, const std::vector<std::string>& entries) override;
  void RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                    std::string_view reason) override;
  void RunBegun() override;

 private:
  void Note(const std::string& text);
  // In real time, the database takes what is written within the journal's batch time
  // even when nothing more comes.
  void FlushSoon();
  void PutBackLeftovers();

  EventLoop& loop_;
  Robot& robot_;
  bool resume_;
  journal::DataDirLock lock_;
  std::unique_ptr<journal::Journal> journal_;
  journal::Leftovers leftovers_;
  bool leftovers_handled_ = false;
  // The request ids of each queued entry text, by queue, oldest first: a member may ask
  // again for what is being served, and both wait under one text.
  std::map<std::pair<RequestKind, std::string>, std::deque<std::int64_t>> queued_;
  // The id an outcome of `entry` is for: the SEND being sent when it is that one, else
  // the oldest; 0 when none is known. `take` forgets it.
  std::int64_t IdOf(RequestKind kind, std::string_view entry, bool take);
  // The SEND whose Send was clicked, its entry and its member, until its outcome.
  std::int64_t sending_ = 0;
  std::string sending_entry_;
  std::string sending_member_;
  TaskId flush_task_ = 0;
};

}  // namespace zorv
