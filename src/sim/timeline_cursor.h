#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/event_loop.h"
#include "sim/timeline.h"

namespace zorv::sim {

// Plays a timeline on the loop with one pending task at a time: the next event's, posted
// as the one before it runs. The events run in the order, among the loop's other tasks,
// they would have run in had each been posted when the cursor started.
class TimelineCursor {
 public:
  using Run = std::function<void(const ScenarioEvent&)>;

  TimelineCursor(EventLoop& loop, const Timeline& timeline, Run run)
      : loop_(loop), timeline_(timeline), run_(std::move(run)) {}
  TimelineCursor(const TimelineCursor&) = delete;
  TimelineCursor& operator=(const TimelineCursor&) = delete;
  // An event still waiting never runs.
  ~TimelineCursor();

  // Takes its place among the loop's tasks now and posts the first event.
  void Start();

 private:
  void PostNext();
  void RunNext();

  EventLoop& loop_;
  const Timeline& timeline_;
  Run run_;
  std::uint64_t first_place_ = 0;
  std::size_t next_ = 0;
  TaskId pending_ = 0;  // 0: none
};

}  // namespace zorv::sim
