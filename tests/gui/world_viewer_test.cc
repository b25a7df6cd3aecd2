#include "gui/world_viewer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "gui/qt_test_application.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv::gui {
namespace {

class QtFrontEndViewerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  static sim::Scenario Scenario() {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(
        "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
        "[[member]]\nname = \"Alice\"\n[[member]]\nname = \"Bob\"\n",
        "viewer.toml");
    return *loaded.scenario;
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  sim::SimWorld world_{Scenario(), loop_};
};

TEST_F(QtFrontEndViewerTest, SaysTheLineAsTheChosenMemberOnTheLoop) {
  WorldViewer viewer(world_);
  world_.recorder().set_on_record(
      [&viewer](const sim::EventRecorder::Record& record) { viewer.AddRecord(record); });
  ASSERT_EQ(viewer.member().count(), 2);
  viewer.member().setCurrentIndex(1);
  viewer.line().setText(QString::fromUtf8("hi \u2022 all"));
  QTest::keyClick(&viewer.line(), Qt::Key_Return);
  EXPECT_TRUE(viewer.line().text().isEmpty());
  EXPECT_TRUE(world_.service().room_lines().empty()) << "said at the next yield, not inside Qt";

  loop_.RunFor(Seconds(1));
  ASSERT_EQ(world_.service().room_lines().size(), 1u);
  EXPECT_EQ(world_.service().room_lines()[0].who, "Bob");
  EXPECT_EQ(world_.service().room_lines()[0].text, "hi \x95 all");
  EXPECT_TRUE(viewer.transcript().contains(QString::fromUtf8("Bob: hi \u2022 all")));
}

TEST_F(QtFrontEndViewerTest, ShowsTheClientsWindowsAndTheRobotsNotes) {
  WorldViewer viewer(world_);
  loop_.RunFor(Seconds(1));
  viewer.RefreshTree();
  EXPECT_TRUE(viewer.tree().contains("America Online"));
  viewer.ShowNote("Gave up waiting \x95");
  EXPECT_EQ(viewer.status(), QString::fromUtf8("Gave up waiting \u2022"));
}

// The tree's captions are the client's code-page 1252 texts, shown once converted.
TEST_F(QtFrontEndViewerTest, TreeShowsNonAsciiCaptionsAsTheyAre) {
  WorldViewer viewer(world_);
  loop_.RunFor(Seconds(1));
  world_.service().MemberSays("Alice", "caf\xE9 \x95 \xA7");
  loop_.RunFor(Seconds(1));
  viewer.RefreshTree();
  EXPECT_TRUE(viewer.tree().contains(QString::fromUtf8("caf\u00E9 \u2022 \u00A7")))
      << viewer.tree().toStdString();
  EXPECT_FALSE(viewer.tree().contains(QString::fromUtf8("\u00E2\u20AC\u00A2")));
}

}  // namespace
}  // namespace zorv::gui
