#pragma once

#include <QRect>

namespace zorv::gui {

// Where the client's screen and the viewer go at the start: inside `screen`, clear of each
// other and of `taken` (the robot's windows, which keep their own places). The client's
// screen goes right of the robot's windows when there is room, the viewer below them;
// otherwise both share the space below. The rectangles are the windows' frames.
struct WorldWindowPlaces {
  QRect client_screen;
  QRect viewer;
};
WorldWindowPlaces PlaceWorldWindows(const QRect& screen, const QRect& taken);

}  // namespace zorv::gui
