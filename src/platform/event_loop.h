#pragma once

#include <chrono>
#include <functional>
#include <deque>
#include <limits>
#include <source_location>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/settings.h"

namespace zorv {

enum class WaitResult {
  kFound,    // the condition held
  kGaveUp,   // the limit ran out first
  kStopped,  // the caller's stop condition held, or the loop is quitting
};

using TaskId = std::uint64_t;
using TimerId = std::uint32_t;

// Where a task was posted from, as "file.cc:line" (the file without its folders).
std::string OriginText(const std::source_location& from);

// A task that has not run yet: when it is due and where it was posted from.
struct PendingTask {
  TimePoint when;
  std::source_location from;
};

// The one event loop of the program: timers, posted tasks, yields and waits, on one
// thread, in virtual or system time.
//
// Nested running is the normal case: a handler may Yield, Pause or Wait, and inside it
// every other due event runs. Only a timer whose handler is still running is held back:
// its ticks that fall due meanwhile are skipped.
class EventLoop {
 public:
  EventLoop(ClockKind kind, const Settings& settings);
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  ClockKind clock_kind() const { return kind_; }
  // Time since the loop was made, or since its clock was last restarted.
  TimePoint Now() const;
  // Real time: time 0 is now. Two processes that restart their clocks at one handshake
  // (one tells the other it is ready, the other starts at once) share one time base.
  void RestartClock() { start_ = std::chrono::steady_clock::now(); }
  double NowSeconds() const { return ToSeconds(Now()); }

  // Runs `task` once, at the first yield at or after Now() + delay. A task posted with
  // delay 0 runs at the next yield, never inside the yield that is running. `from` is
  // where it was posted (the caller's place unless given): it costs no allocation and
  // lets a wait that gives up say what was due.
  TaskId PostTask(Duration delay, std::function<void()> task,
                  std::source_location from = std::source_location::current());
  TaskId PostTaskAt(TimePoint when, std::function<void()> task,
                    std::source_location from = std::source_location::current());
  void CancelTask(TaskId id);
  // Takes `n` places in the order of tasks now, for tasks posted later with
  // PostReservedTaskAt: among tasks due at the same time, each runs where it would have had
  // it been posted now, so that a long series can be fed one task at a time, each posted
  // when the one before it runs. Returns the first place; the others follow it.
  std::uint64_t ReservePlaces(std::size_t n);
  // Posts a task in a place from ReservePlaces, not used before.
  TaskId PostReservedTaskAt(std::uint64_t place, TimePoint when, std::function<void()> task,
                            std::source_location from = std::source_location::current());
  // The `most` tasks that will run first, in the order they will run; cancelled ones are
  // left out. It walks every pending task: for notes, not for every event.
  std::vector<PendingTask> NextTasks(std::size_t most) const;

  // Timers. The effective interval is the larger of the interval and the platform tick;
  // interval 0 never fires. Enabling (or changing the interval of an enabled timer)
  // starts a new interval from now. A timer that fell behind fires once, at the next
  // yield, and then keeps its interval from there.
  TimerId CreateTimer(std::function<void()> handler);
  void DestroyTimer(TimerId id);
  void SetTimerInterval(TimerId id, Duration interval);
  void SetTimerEnabled(TimerId id, bool enabled);
  void SetTimerHandler(TimerId id, std::function<void()> handler);
  bool IsTimerEnabled(TimerId id) const;
  bool IsTimerRunning(TimerId id) const;

  // Runs every task and timer due now, then returns. Never moves virtual time.
  void Yield();
  // Yields until `d` has passed: at least once, and in virtual time exactly `d`.
  // Returns early when the loop is quitting.
  void Pause(Duration d);
  // The one polling wait: repeat { yield; look } until `found` holds, `stop` holds,
  // the loop quits, or `limit` has passed. Between looks time moves to the next due
  // event (virtual time) or the loop sleeps until then (system time).
  WaitResult Wait(const std::function<bool()>& found, Duration limit,
                  const std::function<bool()>& stop = {});

  // The top level: runs events until `end` or until Quit().
  void RunUntil(TimePoint end);
  void RunFor(Duration d) { RunUntil(Now() + d); }
  void Quit() { quitting_ = true; }
  bool quitting() const { return quitting_; }

  // System time only: called instead of sleeping, with the longest time it may block,
  // so a front end can process its own events meanwhile.
  void SetIdleHandler(std::function<void(Duration max_wait)> handler) {
    idle_handler_ = std::move(handler);
  }

  // Events (tasks and timer ticks) run so far.
  std::uint64_t events_run() const { return events_run_; }

  static constexpr TimePoint kNever = TimePoint::max();

 private:
  struct Task {
    TimePoint when;
    std::uint64_t seq;  // the order of posting, for tasks due at the same time
    std::uint32_t slot;
    std::uint32_t generation;  // the slot's, while the task waits in it
    bool operator>(const Task& o) const { return when != o.when ? when > o.when : seq > o.seq; }
  };
  // Where a waiting task's body is kept. A slot is used again once its task has run or been
  // cancelled, under a new generation, so a task id names one task only.
  struct TaskSlot {
    std::function<void()> fn;
    std::source_location from;
    std::uint32_t generation = 1;
    bool waiting = false;
  };
  struct TimerState {
    std::function<void()> handler;
    // A handler given (or taken away) while the handler runs: it takes the place of the
    // running one when that returns.
    std::function<void()> replacement;
    bool replaced = false;
    Duration interval{0};
    TimePoint due = kNever;
    bool enabled = false;
    bool running = false;
    bool alive = false;
    std::uint64_t fired_in_yield = 0;
  };

  Duration EffectiveInterval(const TimerState& t) const;
  void SetHandler(TimerState& t, std::function<void()> handler);
  void Reschedule(TimerState& t, TimePoint from);
  TimePoint NextDue() const;
  // Lets time move to `t`: jumps in virtual time, sleeps in system time.
  void AdvanceTo(TimePoint t);
  void FireTimer(TimerId id);
  // Adds the timer to the enabled ones, or takes it out.
  void ListEnabled(TimerId id, bool enabled);
  TaskId Post(std::uint64_t seq, TimePoint when, std::function<void()> task,
              std::source_location from);
  bool Waiting(const Task& task) const {
    const TaskSlot& slot = task_slots_[task.slot];
    return slot.waiting && slot.generation == task.generation;
  }
  void FreeSlot(std::uint32_t slot);
  void PushTask(const Task& task);
  void PopTask();
  TimerState* FindTimer(TimerId id);
  const TimerState* FindTimer(TimerId id) const;

  ClockKind kind_;
  const Settings& settings_;
  TimePoint virtual_now_{0};
  std::chrono::steady_clock::time_point start_;

  // A min-heap on (when, seq), kept by hand so NextTasks can read it.
  std::vector<Task> task_heap_;
  std::vector<TaskSlot> task_slots_;
  std::vector<std::uint32_t> free_slots_;
  std::uint64_t next_seq_ = 1;

  std::deque<TimerState> timers_;  // TimerId = index + 1; a deque keeps references stable
  // The enabled timers, in id order (a tie goes to the lowest id): most timers of a
  // program are off at any time, and every yield looks at these, straight at their state.
  struct EnabledTimer {
    TimerId id;
    TimerState* state;
  };
  std::vector<EnabledTimer> enabled_timers_;
  std::uint64_t yield_serial_ = 0;
  std::uint64_t events_run_ = 0;
  bool quitting_ = false;
  std::function<void(Duration)> idle_handler_;
};

}  // namespace zorv
