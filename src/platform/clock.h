#pragma once

#include <chrono>

#include "platform/settings.h"

namespace zorv {

// A point in time: the time since the loop started.
using TimePoint = Duration;

constexpr Duration Seconds(double s) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
constexpr double ToSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

enum class ClockKind {
  kVirtual,  // moves only when the loop waits and nothing is due
  kSystem,   // follows the wall clock; waiting sleeps
};

}  // namespace zorv
