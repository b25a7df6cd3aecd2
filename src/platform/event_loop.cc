#include "platform/event_loop.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <thread>

namespace zorv {

EventLoop::EventLoop(ClockKind kind, const Settings& settings)
    : kind_(kind), settings_(settings), start_(std::chrono::steady_clock::now()) {}

TimePoint EventLoop::Now() const {
  if (kind_ == ClockKind::kVirtual) return virtual_now_;
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start_);
}

std::string OriginText(const std::source_location& from) {
  const std::string_view file = from.file_name();
  const std::size_t slash = file.find_last_of("/\\");
  std::string text(slash == std::string_view::npos ? file : file.substr(slash + 1));
  text += ':';
  text += std::to_string(from.line());
  return text;
}

TaskId EventLoop::PostTask(Duration delay, std::function<void()> task, std::source_location from) {
  return PostTaskAt(Now() + std::max(delay, Duration::zero()), std::move(task), from);
}

TaskId EventLoop::PostTaskAt(TimePoint when, std::function<void()> task,
                             std::source_location from) {
  return Post(next_seq_++, when, std::move(task), from);
}

std::uint64_t EventLoop::ReservePlaces(std::size_t n) {
  const std::uint64_t first = next_seq_;
  next_seq_ += n;
  return first;
}

TaskId EventLoop::PostReservedTaskAt(std::uint64_t place, TimePoint when,
                                     std::function<void()> task, std::source_location from) {
  assert(place != 0 && place < next_seq_);
  return Post(place, when, std::move(task), from);
}

// A task id is its slot and the slot's generation; never 0.
TaskId EventLoop::Post(std::uint64_t seq, TimePoint when, std::function<void()> task,
                       std::source_location from) {
  std::uint32_t slot = 0;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(task_slots_.size());
    task_slots_.emplace_back();
  }
  TaskSlot& body = task_slots_[slot];
  body.fn = std::move(task);
  body.from = from;
  body.waiting = true;
  PushTask(Task{when, seq, slot, body.generation});
  return (static_cast<TaskId>(body.generation) << 32) | slot;
}

void EventLoop::FreeSlot(std::uint32_t slot) {
  TaskSlot& body = task_slots_[slot];
  body.waiting = false;
  body.fn = nullptr;
  ++body.generation;
  if (body.generation == 0) body.generation = 1;
  free_slots_.push_back(slot);
}

void EventLoop::CancelTask(TaskId id) {
  const auto slot = static_cast<std::uint32_t>(id & 0xFFFFFFFFu);
  const auto generation = static_cast<std::uint32_t>(id >> 32);
  if (slot >= task_slots_.size()) return;
  const TaskSlot& body = task_slots_[slot];
  if (body.waiting && body.generation == generation) FreeSlot(slot);
}

void EventLoop::PushTask(const Task& task) {
  task_heap_.push_back(task);
  std::push_heap(task_heap_.begin(), task_heap_.end(), std::greater<>());
}

void EventLoop::PopTask() {
  std::pop_heap(task_heap_.begin(), task_heap_.end(), std::greater<>());
  task_heap_.pop_back();
}

std::vector<PendingTask> EventLoop::NextTasks(std::size_t most) const {
  std::vector<Task> live;
  for (const Task& task : task_heap_) {
    if (Waiting(task)) live.push_back(task);
  }
  const std::size_t n = std::min(most, live.size());
  std::partial_sort(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(n), live.end(),
                    [](const Task& a, const Task& b) { return b > a; });
  std::vector<PendingTask> next;
  next.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    next.push_back({live[i].when, task_slots_[live[i].slot].from});
  }
  return next;
}

TimerId EventLoop::CreateTimer(std::function<void()> handler) {
  TimerState& t = timers_.emplace_back();
  t.handler = std::move(handler);
  t.alive = true;
  return static_cast<TimerId>(timers_.size());
}

EventLoop::TimerState* EventLoop::FindTimer(TimerId id) {
  if (id == 0 || id > timers_.size() || !timers_[id - 1].alive) return nullptr;
  return &timers_[id - 1];
}

const EventLoop::TimerState* EventLoop::FindTimer(TimerId id) const {
  if (id == 0 || id > timers_.size() || !timers_[id - 1].alive) return nullptr;
  return &timers_[id - 1];
}

void EventLoop::DestroyTimer(TimerId id) {
  if (TimerState* t = FindTimer(id)) {
    if (t->enabled) ListEnabled(id, false);
    t->alive = false;
    t->enabled = false;
    t->due = kNever;
    SetHandler(*t, nullptr);
  }
}

Duration EventLoop::EffectiveInterval(const TimerState& t) const {
  return std::max(t.interval, settings_.platform_tick);
}

void EventLoop::Reschedule(TimerState& t, TimePoint from) {
  t.due = (t.enabled && t.interval > Duration::zero()) ? from + EffectiveInterval(t) : kNever;
}

void EventLoop::SetTimerInterval(TimerId id, Duration interval) {
  TimerState* t = FindTimer(id);
  if (!t) return;
  t->interval = interval;
  Reschedule(*t, Now());
}

void EventLoop::ListEnabled(TimerId id, bool enabled) {
  const auto at = std::lower_bound(enabled_timers_.begin(), enabled_timers_.end(), id,
                                   [](const EnabledTimer& t, TimerId i) { return t.id < i; });
  if (enabled) {
    // The deque keeps each state where it is for the life of the loop.
    enabled_timers_.insert(at, EnabledTimer{id, &timers_[id - 1]});
  } else if (at != enabled_timers_.end() && at->id == id) {
    enabled_timers_.erase(at);
  }
}

void EventLoop::SetTimerEnabled(TimerId id, bool enabled) {
  TimerState* t = FindTimer(id);
  if (!t || t->enabled == enabled) return;
  t->enabled = enabled;
  ListEnabled(id, enabled);
  Reschedule(*t, Now());
}

void EventLoop::SetHandler(TimerState& t, std::function<void()> handler) {
  // The running handler is not destroyed under its own feet: it is replaced once it returns.
  if (t.running) {
    t.replacement = std::move(handler);
    t.replaced = true;
  } else {
    t.handler = std::move(handler);
  }
}

void EventLoop::SetTimerHandler(TimerId id, std::function<void()> handler) {
  if (TimerState* t = FindTimer(id)) SetHandler(*t, std::move(handler));
}

bool EventLoop::IsTimerEnabled(TimerId id) const {
  const TimerState* t = FindTimer(id);
  return t && t->enabled;
}

bool EventLoop::IsTimerRunning(TimerId id) const {
  const TimerState* t = FindTimer(id);
  return t && t->running;
}

void EventLoop::FireTimer(TimerId id) {
  TimerState& t = timers_[id - 1];
  const TimePoint fired_at = Now();
  t.fired_in_yield = yield_serial_;
  t.running = true;
  // The next tick is planned before the handler runs, so a handler that changes the
  // interval or disables the timer has the last word.
  Reschedule(t, fired_at);
  ++events_run_;
  {
    // A handler left by an exception (a robot torn down mid-work) is not running either.
    struct NotRunningAfter {
      TimerState& timer;
      ~NotRunningAfter() {
        timer.running = false;
        if (timer.replaced) {
          timer.handler = std::move(timer.replacement);
          timer.replacement = nullptr;
          timer.replaced = false;
        }
      }
    } not_running_after{t};
    // The deque keeps the state, and so the handler, where it is while it runs.
    if (t.handler) t.handler();
  }
  TimerState& after = timers_[id - 1];
  // Ticks missed while the handler ran are coalesced into one, due now.
  if (after.due != kNever && after.due < Now()) after.due = Now();
}

void EventLoop::Yield() {
  const std::uint64_t serial = ++yield_serial_;
  const TimePoint now = Now();
  // Tasks posted from here on wait for the next yield. One posted for a time earlier
  // than a due task's is set aside, not left on top, so it hides no due task.
  const std::uint64_t seq_limit = next_seq_;
  std::vector<Task> posted_meanwhile;
  // Put back on every way out, also when an event leaves by an exception.
  struct PutBackAfter {
    EventLoop& loop;
    std::vector<Task>& tasks;
    ~PutBackAfter() {
      for (const Task& task : tasks) loop.PushTask(task);
    }
  } put_back_after{*this, posted_meanwhile};
  for (;;) {
    // The earliest due task that this yield may run.
    TimePoint task_when = kNever;
    while (!task_heap_.empty()) {
      const Task& top = task_heap_.front();
      if (!Waiting(top)) {  // cancelled
        PopTask();
        continue;
      }
      if (top.when <= now && top.seq >= seq_limit) {
        posted_meanwhile.push_back(top);
        PopTask();
        continue;
      }
      if (top.when <= now) task_when = top.when;
      break;
    }
    // The earliest due timer that has not fired in this yield and is not running.
    TimerId timer = 0;
    TimePoint timer_when = kNever;
    for (const EnabledTimer& enabled : enabled_timers_) {
      const TimerState& t = *enabled.state;
      if (t.running || t.due > now || t.fired_in_yield == serial) continue;
      if (t.due < timer_when) {
        timer_when = t.due;
        timer = enabled.id;
      }
    }
    if (task_when == kNever && timer == 0) return;
    if (timer != 0 && timer_when < task_when) {
      FireTimer(timer);
    } else {
      const Task top = task_heap_.front();
      PopTask();
      std::function<void()> fn = std::move(task_slots_[top.slot].fn);
      FreeSlot(top.slot);
      ++events_run_;
      fn();
    }
    if (quitting_) return;
  }
}

TimePoint EventLoop::NextDue() const {
  TimePoint next = kNever;
  // Cancelled tasks at the top only make the loop look early, which is harmless.
  if (!task_heap_.empty()) next = task_heap_.front().when;
  for (const EnabledTimer& enabled : enabled_timers_) {
    const TimerState& t = *enabled.state;
    if (!t.running) next = std::min(next, t.due);
  }
  return next;
}

void EventLoop::AdvanceTo(TimePoint t) {
  if (t == kNever) {
    // Nothing will ever be due: only a system-time front end can bring news.
    if (kind_ == ClockKind::kVirtual) return;
    t = Now() + std::chrono::milliseconds(100);
  }
  if (kind_ == ClockKind::kVirtual) {
    virtual_now_ = std::max(virtual_now_, t);
    return;
  }
  const Duration wait = t - Now();
  if (wait <= Duration::zero()) return;
  if (idle_handler_) {
    idle_handler_(wait);
  } else {
    std::this_thread::sleep_for(wait);
  }
}

void EventLoop::Pause(Duration d) {
  const TimePoint deadline = Now() + std::max(d, Duration::zero());
  for (;;) {
    Yield();
    if (quitting_ || Now() >= deadline) return;
    AdvanceTo(std::min(NextDue(), deadline));
  }
}

WaitResult EventLoop::Wait(const std::function<bool()>& found, Duration limit,
                           const std::function<bool()>& stop) {
  const TimePoint deadline = Now() + std::max(limit, Duration::zero());
  for (;;) {
    Yield();
    if (found()) return WaitResult::kFound;
    if (quitting_ || (stop && stop())) return WaitResult::kStopped;
    if (Now() >= deadline) return WaitResult::kGaveUp;
    AdvanceTo(std::min(NextDue(), deadline));
  }
}

void EventLoop::RunUntil(TimePoint end) {
  while (!quitting_) {
    Yield();
    if (quitting_ || Now() >= end) return;
    AdvanceTo(std::min(NextDue(), end));
  }
}

}  // namespace zorv
