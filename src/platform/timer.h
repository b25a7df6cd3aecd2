#pragma once

#include <functional>

#include "platform/event_loop.h"

namespace zorv {

// A timer control: interval in milliseconds and an enabled flag, firing `on_timer`
// on the event loop. Owns its registration with the loop.
class Timer {
 public:
  explicit Timer(EventLoop& loop, std::function<void()> on_timer = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void set_on_timer(std::function<void()> on_timer);
  // Interval in milliseconds; 0 never fires.
  void set_interval(long milliseconds);
  long interval() const { return interval_ms_; }
  void set_enabled(bool enabled);
  bool enabled() const;
  // True while the handler is at work (it is then not entered again).
  bool running() const;

 private:
  EventLoop& loop_;
  TimerId id_;
  long interval_ms_ = 0;
};

}  // namespace zorv
