#include "gui/window_placement.h"

#include <algorithm>

namespace zorv::gui {
namespace {

// Space left between windows, and the largest sizes worth giving.
constexpr int kGap = 8;
constexpr QSize kClientScreenMax(760, 600);
constexpr QSize kViewerMax(980, 440);
// Narrower than this, the space right of the robot's windows is not used.
constexpr int kMinClientScreenWidth = 480;

QRect Capped(const QRect& space, QSize max) {
  return {space.topLeft(), space.size().boundedTo(max)};
}

}  // namespace

WorldWindowPlaces PlaceWorldWindows(const QRect& screen, const QRect& taken) {
  const int below_top =
      taken.isEmpty() ? screen.top() : std::max(screen.top(), taken.bottom() + 1 + kGap);
  const int right_left =
      taken.isEmpty() ? screen.left() : std::max(screen.left(), taken.right() + 1 + kGap);

  WorldWindowPlaces places;
  if (screen.right() + 1 - right_left >= kMinClientScreenWidth) {
    const QRect right(QPoint(right_left, screen.top()), screen.bottomRight());
    places.client_screen = Capped(right, kClientScreenMax);
    // The viewer below the robot's windows and the client's screen, or beside the client's
    // screen when that leaves it more room.
    const int under_both = std::max(below_top, places.client_screen.bottom() + 1 + kGap);
    const QRect across(QPoint(screen.left(), under_both), screen.bottomRight());
    const QRect beside(QPoint(screen.left(), below_top),
                       QPoint(right_left - 1 - kGap, screen.bottom()));
    const QRect a = Capped(across, kViewerMax);
    const QRect b = Capped(beside, kViewerMax);
    const auto area = [](const QRect& r) { return r.isValid() ? r.width() * r.height() : 0; };
    places.viewer = area(a) >= area(b) ? a : b;
    return places;
  }
  // Both below the robot's windows, side by side.
  const QRect below(QPoint(screen.left(), below_top), screen.bottomRight());
  const int half = (below.width() - kGap) / 2;
  places.client_screen = Capped(QRect(below.topLeft(), QSize(half, below.height())),
                                kClientScreenMax);
  places.viewer = Capped(QRect(QPoint(places.client_screen.right() + 1 + kGap, below.top()),
                               below.bottomRight()),
                         kViewerMax);
  return places;
}

}  // namespace zorv::gui
