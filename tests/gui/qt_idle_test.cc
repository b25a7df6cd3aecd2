#include "gui/qt_idle.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "gui/qt_test_application.h"
#include "platform/event_loop.h"
#include "platform/settings.h"

namespace zorv::gui {
namespace {

class QtFrontEndIdleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(QtFrontEndIdleTest, PendingEventsRunWithoutWaiting) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  ProcessQtEvents(Duration::zero());
  EXPECT_TRUE(ran);
}

// A robot's wait in system time sees what the operator does meanwhile: the loop blocks in
// Qt and an event (here a Qt timer's) ends the block long before the wait's limit.
TEST_F(QtFrontEndIdleTest, WaitInSystemTimeSeesQtEvents) {
  Settings settings;
  EventLoop loop(ClockKind::kSystem, settings);
  loop.SetIdleHandler([](Duration max_wait) { ProcessQtEvents(max_wait); });
  bool clicked = false;
  QTimer::singleShot(1, [&] { clicked = true; });
  EXPECT_EQ(loop.Wait([&] { return clicked; }, Seconds(120)), WaitResult::kFound);
}

}  // namespace
}  // namespace zorv::gui
