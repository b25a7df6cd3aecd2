#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace zorv {

// A line on a terminal that shows how far a run has come (virtual time done of the total,
// requests served, requests queued), redrawn in place at most every `kRedrawEvery` of wall
// time. Clear() takes it off the screen before other output is written; the next Show
// draws it again.
class ProgressLine {
 public:
  using WallClock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kRedrawEvery{100};

  ProgressLine(std::ostream& out, double total_seconds,
               WallClock wall = [] { return std::chrono::steady_clock::now(); });

  // Draws the line when it is not on the screen or was drawn long enough ago.
  void Show(double seconds, int served, int queued);
  void Clear();

  // The text of the line, for tests.
  std::string Text(double seconds, int served, int queued) const;

 private:
  std::ostream& out_;
  double total_seconds_;
  WallClock wall_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point drawn_at_{};
};

}  // namespace zorv
