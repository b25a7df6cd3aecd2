#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "app/gui_command.h"
#include "app/robot_world.h"
#include "gui/qt_front_end.h"
#include "gui/qt_test_application.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"

namespace zorv::gui {
namespace {

// The whole robot on a simulated world in virtual time, its windows drawn by the Qt front
// end (the hidden menu carrier left out, as the program does).
class QtFrontEndRobotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  void SetUp() override {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(
        "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
        "[[member]]\nname = \"Alice\"\n"
        "[[mail]]\nsubject = \"Elvis - live 1977\"\n"
        "[[mail]]\nsubject = \"Queen - Wembley\"\n"
        "[[mail]]\nsubject = \"Doors - LA Woman\"\n",
        "test.toml");
    ASSERT_FALSE(loaded.error) << loaded.error->ToString();
    data_dir_ = std::filesystem::temp_directory_path() /
                ("zorv-gui-" + std::to_string(getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(data_dir_);
    settings_.data_dir = data_dir_;
    run_ = std::make_unique<RobotWorld>(*loaded.scenario, loop_, settings_, front_end_);
    for (Form* form : DesktopForms(robot())) front_end_.AddForm(*form);
    run_->PostStart();
    loop_.RunFor(Seconds(5));
    ASSERT_TRUE(robot().loaded());
    front_end_.Refresh();
  }

  void TearDown() override {
    front_end_.RemoveForms();
    run_.reset();
    std::filesystem::remove_all(data_dir_);
  }

  Robot& robot() { return run_->robot(); }
  QWidget& Widget(const Form& form, const std::string& name) {
    QWidget* widget = front_end_.ControlWidget(form, name);
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }

  std::filesystem::path data_dir_;
  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  QtFrontEnd front_end_;
  std::unique_ptr<RobotWorld> run_;
};

TEST_F(QtFrontEndRobotTest, MainWindowShowsAsLoaded) {
  QWidget* server = front_end_.WindowOf(robot().server.form);
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(server->isVisible());
  EXPECT_EQ(server->geometry(), QRect(227, 122, 266, 122));
  EXPECT_TRUE(server->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(server->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(static_cast<QLabel&>(Widget(robot().server.form, "Label19")).text(), "Start");
  EXPECT_TRUE(Widget(robot().server.form, "Picture1").isVisible());
  EXPECT_FALSE(Widget(robot().server.form, "Picture16").isVisible());
  EXPECT_EQ(front_end_.WindowOf(robot().menu_form.form), nullptr);
  EXPECT_FALSE(front_end_.WindowOf(robot().form3.form)->isVisible());
}

TEST_F(QtFrontEndRobotTest, HoverThenClickOnGetMailBuildsTheMailList) {
  QWidget& normal = Widget(robot().server.form, "Picture1");
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(normal.mapToGlobal(QPoint(5, 5))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&normal, &move);
  front_end_.Refresh();
  QWidget& lit = Widget(robot().server.form, "Picture16");
  ASSERT_TRUE(lit.isVisible());
  EXPECT_FALSE(normal.isVisible());

  QTest::mouseClick(&lit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(robot().server.List2.ListCount(), 3);
  EXPECT_EQ(robot().server.List2.List(0), "( 0) Elvis - live 1977");
}

}  // namespace
}  // namespace zorv::gui
