#include "gui/window_placement.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

// The main window (3405, 1830 twips) with the status window docked at its right edge.
const QRect kRobotWindows(227, 122, 395, 122);

TEST(QtFrontEndPlacementTest, NothingCoversAnythingOnCommonScreens) {
  const QRect screens[] = {{0, 0, 1280, 1024}, {0, 0, 1920, 1080}, {0, 0, 1024, 768},
                           {0, 0, 800, 600},   {0, 24, 1280, 1000}};
  for (const QRect& screen : screens) {
    SCOPED_TRACE(screen.width());
    const WorldWindowPlaces places = PlaceWorldWindows(screen, kRobotWindows);
    for (const QRect& window : {places.client_screen, places.viewer}) {
      EXPECT_TRUE(screen.contains(window)) << window.x() << "," << window.y();
      EXPECT_FALSE(window.intersects(kRobotWindows));
      EXPECT_GE(window.width(), 300);
      EXPECT_GE(window.height(), 250);
    }
    EXPECT_FALSE(places.client_screen.intersects(places.viewer));
  }
}

TEST(QtFrontEndPlacementTest, ClientScreenBesideTheRobotViewerBelow) {
  const WorldWindowPlaces places = PlaceWorldWindows(QRect(0, 0, 1280, 1024), kRobotWindows);
  EXPECT_GT(places.client_screen.left(), kRobotWindows.right());
  EXPECT_EQ(places.client_screen.top(), 0);
  EXPECT_GT(places.viewer.top(), kRobotWindows.bottom());
  EXPECT_EQ(places.viewer.left(), 0);
}

TEST(QtFrontEndPlacementTest, NoRobotWindowsLeavesTheWholeScreen) {
  const WorldWindowPlaces places = PlaceWorldWindows(QRect(0, 0, 1280, 1024), QRect());
  EXPECT_EQ(places.client_screen.topLeft(), QPoint(0, 0));
  EXPECT_FALSE(places.client_screen.intersects(places.viewer));
}

}  // namespace
}  // namespace zorv::gui
