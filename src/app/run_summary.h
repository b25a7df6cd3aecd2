#pragma once

#include <string>

#include "robot/robot.h"  // the engine's outcomes
#include "sim/event_recorder.h"

namespace zorv {

// What a run did, counted from the records as they come: requests served (mails forwarded),
// mails refused as no longer available (dead) or for a full mailbox, list and search mails
// sent, and notes to the operator.
class RunSummary {
 public:
  void Add(const sim::EventRecorder::Record& record);
  // Where the service's records are another process's (a client on the desktop), the
  // requests are counted from the engine's outcomes instead, and only notes from Add():
  // a SEND served, dead or full; a list or a search mailed to its member.
  void AddOutcome(RequestKind kind, RequestEnd end);
  void CountOnlyNotes() { only_notes_ = true; }

  int served() const { return served_; }
  int dead() const { return dead_; }
  int full() const { return full_; }
  int lists_mailed() const { return lists_mailed_; }
  int searches_mailed() const { return searches_mailed_; }
  int notes() const { return notes_; }

  // One line: "Run ended by exit at 190.3 s: served 7, refused 2 (dead 1, full 1), lists
  // mailed 5, searches mailed 2, notes 0". `end_reason` is the end record's ("duration",
  // "exit").
  std::string Format(double end_seconds, const std::string& end_reason) const;

 private:
  int served_ = 0;
  int dead_ = 0;
  int full_ = 0;
  int lists_mailed_ = 0;
  int searches_mailed_ = 0;
  int notes_ = 0;
  bool only_notes_ = false;
};

}  // namespace zorv
