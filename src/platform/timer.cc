#include "platform/timer.h"

#include <chrono>

namespace zorv {

Timer::Timer(EventLoop& loop, std::function<void()> on_timer)
    : loop_(loop), id_(loop.CreateTimer(std::move(on_timer))) {}

Timer::~Timer() { loop_.DestroyTimer(id_); }

void Timer::set_on_timer(std::function<void()> on_timer) {
  loop_.SetTimerHandler(id_, std::move(on_timer));
}

void Timer::set_interval(long milliseconds) {
  interval_ms_ = milliseconds < 0 ? 0 : milliseconds;
  loop_.SetTimerInterval(id_, std::chrono::milliseconds(interval_ms_));
}

void Timer::set_enabled(bool enabled) { loop_.SetTimerEnabled(id_, enabled); }

bool Timer::enabled() const { return loop_.IsTimerEnabled(id_); }

bool Timer::running() const { return loop_.IsTimerRunning(id_); }

}  // namespace zorv
