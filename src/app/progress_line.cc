#include "app/progress_line.h"

#include <fmt/format.h>

namespace zorv {
namespace {

// Back to the start of the line and erase it.
constexpr char kEraseLine[] = "\r\x1b[K";

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, double total_seconds, WallClock wall)
    : out_(out), total_seconds_(total_seconds), wall_(std::move(wall)) {}

std::string ProgressLine::Text(double seconds, int served, int queued) const {
  const double percent = total_seconds_ > 0 ? 100.0 * seconds / total_seconds_ : 100.0;
  return fmt::format("{:.1f} s of {:.0f} s ({:.0f}%)  served {}  queued {}", seconds,
                     total_seconds_, percent, served, queued);
}

void ProgressLine::Show(double seconds, int served, int queued) {
  const auto now = wall_();
  if (drawn_ && now - drawn_at_ < kRedrawEvery) return;
  out_ << kEraseLine << Text(seconds, served, queued) << std::flush;
  drawn_ = true;
  drawn_at_ = now;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  out_ << kEraseLine << std::flush;
  drawn_ = false;
}

}  // namespace zorv
