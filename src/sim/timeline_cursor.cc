#include "sim/timeline_cursor.h"

namespace zorv::sim {

TimelineCursor::~TimelineCursor() {
  if (pending_ != 0) loop_.CancelTask(pending_);
}

void TimelineCursor::Start() {
  first_place_ = loop_.ReservePlaces(timeline_.size());
  next_ = 0;
  PostNext();
}

void TimelineCursor::PostNext() {
  pending_ = 0;
  if (next_ >= timeline_.size()) return;
  pending_ = loop_.PostReservedTaskAt(first_place_ + next_, Seconds(timeline_.at(next_)),
                                      [this] { RunNext(); });
}

void TimelineCursor::RunNext() {
  const ScenarioEvent event = timeline_[next_++];
  // The next event is pending before this one runs, so that the waits inside it see it.
  PostNext();
  run_(event);
}

}  // namespace zorv::sim
