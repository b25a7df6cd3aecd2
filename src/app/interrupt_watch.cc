#include "app/interrupt_watch.h"

#include <csignal>

namespace zorv {
namespace {

// The one thing a signal handler may safely touch: the number of the signal that came.
volatile std::sig_atomic_t g_caught = 0;

extern "C" void OnSignal(int signal) { g_caught = signal; }

}  // namespace

InterruptWatch::InterruptWatch(EventLoop& loop) : loop_(loop) {
  g_caught = 0;
  previous_int_ = std::signal(SIGINT, OnSignal);
  previous_term_ = std::signal(SIGTERM, OnSignal);
  next_look_ = loop_.PostTask(Duration::zero(), [this] { Look(); });
}

InterruptWatch::~InterruptWatch() {
  loop_.CancelTask(next_look_);
  std::signal(SIGINT, previous_int_ == SIG_ERR ? SIG_DFL : previous_int_);
  std::signal(SIGTERM, previous_term_ == SIG_ERR ? SIG_DFL : previous_term_);
}

std::string InterruptWatch::reason() const {
  return signal_ == SIGTERM ? "SIGTERM" : "SIGINT";
}

void InterruptWatch::Look() {
  if (g_caught != 0) {
    signal_ = g_caught;
    loop_.Quit();
    return;
  }
  const bool real_time = loop_.clock_kind() == ClockKind::kSystem;
  next_look_ = loop_.PostTask(Seconds(real_time ? 0.1 : 10), [this] { Look(); });
}

}  // namespace zorv
