#pragma once

#include <string>

#include "platform/event_loop.h"

namespace zorv {

// Ctrl-C (SIGINT) and SIGTERM during a run: caught while this lives, the previous
// handlers put back after. The handler only records the signal; a task on the run's loop
// looks for it (every 0.1 s of a real-time run, every 10 s of a virtual one) and ends the
// loop, so that the run writes its event stream, state dump and summary as at its end.
class InterruptWatch {
 public:
  explicit InterruptWatch(EventLoop& loop);
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;
  ~InterruptWatch();

  // Whether a signal ended the loop.
  bool interrupted() const { return signal_ != 0; }
  // "SIGINT" or "SIGTERM": the end record's reason.
  std::string reason() const;
  // 130 after SIGINT, 143 after SIGTERM, as a shell reports a process the signal ended.
  int exit_code() const { return 128 + signal_; }

 private:
  void Look();

  EventLoop& loop_;
  TaskId next_look_ = 0;
  int signal_ = 0;
  void (*previous_int_)(int) = nullptr;
  void (*previous_term_)(int) = nullptr;
};

}  // namespace zorv
