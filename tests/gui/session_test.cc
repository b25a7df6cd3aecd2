// The whole desktop of `zorv gui` in virtual time: the robot's windows, the viewer and the
// client's screen, driven by a scenario's timeline. Leaves a PNG of each window, of the two
// menus open, of the viewer and of the client's screen in the build tree
// (screenshots/<platform>/), and checks the pixels that matter.

#include "gui/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "app/gui_command.h"
#include "app/robot_world.h"
#include "gui/client_screen.h"
#include "gui/qt_front_end.h"
#include "gui/qt_test_application.h"
#include "gui/skin.h"
#include "gui/text_fit.h"
#include "gui/twips.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/scenario.h"

namespace zorv::gui {
namespace {

constexpr char kScenario[] = R"(
[client]
screen_name = "ZorvBot"
latency = 0.05
[[member]]
name = "Alice"
[[member]]
name = "Bob"
[[mail]]
subject = "Elvis - live 1977"
box = "both"
[[mail]]
subject = "Queen - Wembley 1986"
box = "both"
[[event]]
at = 0.95
menu = "itemNewMail"
[[event]]
at = 1
click = "Server.Picture16"
[[event]]
at = 3
click = "Form2.Label1"
[[event]]
at = 5
press = "Server.Picture3"
[[event]]
at = 6
menu = "min3"
[[event]]
at = 6.5
menu = "itemMChat"
[[event]]
at = 7
click = "Server.Picture13"
[[event]]
at = 9
who = "Alice"
say = "!ZorvBot send 1"
[[event]]
at = 16
click = "Chat.Panel3D3"
[[event]]
at = 20
press = "Server.Picture19"
[[event]]
at = 21
menu = "ipause"
[[event]]
at = 30
menu = "Custom"
[[event]]
at = 33
click = "Heeh.Label11"
[[event]]
at = 35
menu = "Roombuster"
[[event]]
at = 36
type = "Bust.Text1"
text = "vip room"
[[event]]
at = 40
who = "Bob"
say = "anyone here?"
)";

// How long X may take to show a window or a paint: long, for a sanitizer build on a busy
// machine; the waits end as soon as it has.
constexpr int kXWaitMs = 60'000;

class QtFrontEndSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  void SetUp() override {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(kScenario, "desktop.toml");
    ASSERT_FALSE(loaded.error) << loaded.error->ToString();
    data_dir_ = std::filesystem::temp_directory_path() /
                ("zorv-desktop-" + std::to_string(getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(data_dir_);
    settings_.data_dir = data_dir_;
    desktop_.qt_front_end().set_scripted_timeouts(std::chrono::minutes(1), std::chrono::minutes(1));
    run_ = std::make_unique<RobotWorld>(*loaded.scenario, loop_, settings_, desktop_.front_end());
    desktop_.Open(run_->world(), DesktopForms(robot()),
                  {&robot().server.form, &robot().form3.form});
    run_->on_loaded = [this] { desktop_.ShowWorldWindows(); };
    run_->on_action_begin = [this] { desktop_.BeginScriptedAction(); };
    run_->on_action_end = [this] { desktop_.EndScriptedAction(); };
    run_->PostStart();
    // Were a scripted menu or box modal, this would find it open inside the robot's loop.
    QTimer::singleShot(0, [this] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        blocked_ = true;
        popup->close();
      }
      if (QWidget* modal = QApplication::activeModalWidget()) {
        blocked_ = true;
        modal->close();
      }
    });
    RunTo(0.9);
    ASSERT_TRUE(robot().loaded());
  }

  void TearDown() override {
    desktop_.Close();
    run_.reset();
    std::filesystem::remove_all(data_dir_);
  }

  Robot& robot() { return run_->robot(); }
  QtFrontEnd& front_end() { return desktop_.qt_front_end(); }

  // Runs the robot's loop to `t` seconds, then lets the desktop catch up.
  void RunTo(double t) {
    loop_.RunUntil(Seconds(t));
    front_end().Refresh();
    if (auto* screen = static_cast<ClientScreen*>(desktop_.client_screen())) screen->Refresh();
    QApplication::processEvents();
  }

  // Runs `fn` on the robot's loop at `t` seconds with the desktop up to date: also while a
  // handler of the robot waits, when the top level cannot look.
  void At(double t, std::function<void()> fn) {
    loop_.PostTaskAt(Seconds(t), [this, fn = std::move(fn)] {
      front_end().Refresh();
      static_cast<ClientScreen*>(desktop_.client_screen())->Refresh();
      QApplication::processEvents();
      fn();
    });
  }

  static QString ShotPath(const QString& name) {
    const QString dir = QString(ZORV_SCREENSHOT_DIR) + "/" + QGuiApplication::platformName();
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
  }
  // A picture of the widget as drawn (on a real screen: after X has shown it), saved. A
  // pop-up menu is taken at once: any event processed meanwhile may close and delete it
  // (a late focus change from X closes pop-ups), and it draws itself for the picture.
  static QImage Shot(QWidget& widget, const QString& name) {
    const bool popup = widget.windowType() == Qt::Popup;
    if (OnRealScreen() && widget.isWindow() && !popup) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget, kXWaitMs));
    }
    if (!popup) QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(image.save(ShotPath(name))) << name.toStdString();
    return image;
  }
  QImage FormShot(const Form& form, const QString& name) {
    QWidget* window = front_end().WindowOf(form);
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << name.toStdString();
    EXPECT_EQ(CutLabels(*window), std::vector<std::string>()) << name.toStdString();
    return Shot(*window, name);
  }
  // The pixel at the top-left corner of a control, as the window draws it.
  static QRgb CornerPixel(const QImage& image, const Control& control) {
    const QRect rect = PixelRect(control);
    return image.pixel(rect.left() + 1, rect.top()) & 0xffffff;
  }

  std::filesystem::path data_dir_;
  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  Session desktop_;
  std::unique_ptr<RobotWorld> run_;
  bool blocked_ = false;
};

// The bevel of a button picture at rest and lit, and the dark-blue boxes.
constexpr QRgb kButtonLight = 0xa0aad0;
constexpr QRgb kLitButtonLight = 0xf0faff;

TEST_F(QtFrontEndSessionTest, WindowsOfTheWorldCoverNothingAtTheStart) {
  QWidget* viewer = desktop_.viewer();
  QWidget* client = desktop_.client_screen();
  ASSERT_TRUE(viewer->isVisible());
  ASSERT_TRUE(client->isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  std::vector<QRect> frames = {viewer->frameGeometry(), client->frameGeometry()};
  for (Form* form : DesktopForms(robot())) {
    QWidget* window = front_end().WindowOf(*form);
    if (window->isVisible()) frames.push_back(window->frameGeometry());
  }
  // Where the status window docks when serving starts.
  const Form& status = robot().form3.form;
  frames.emplace_back(TwipsToPixels(status.left), TwipsToPixels(status.top),
                      TwipsToPixels(status.width), TwipsToPixels(status.height));
  ASSERT_GE(frames.size(), 4u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(screen.contains(frames[i])) << i;
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " and " << j;
    }
  }
}

TEST_F(QtFrontEndSessionTest, ScriptedPressShowsItsMenuUntilThePickWithoutWaiting) {
  RunTo(5.5);
  QMenu* settings = front_end().scripted_menu();
  ASSERT_NE(settings, nullptr) << "the Settings menu is open after the press";
  EXPECT_TRUE(settings->isVisible());
  RunTo(6.2);
  EXPECT_EQ(front_end().scripted_menu(), nullptr) << "the pick closed it";
  EXPECT_TRUE(robot().menu_form.min3.checked);
  RunTo(22);
  EXPECT_EQ(robot().menu_form.ipause.caption, "Unpause") << "paused by the scripted pick";
  EXPECT_FALSE(blocked_) << "a scripted menu or box waited for a person";
}

TEST_F(QtFrontEndSessionTest, EveryWindowLeavesAScreenshot) {
  const QImage server = FormShot(robot().server.form, "server");
  EXPECT_EQ(server.size(), QSize(266, 122));
  EXPECT_EQ(CornerPixel(server, robot().server.Picture1), kButtonLight);

  auto& screen = *static_cast<ClientScreen*>(desktop_.client_screen());
  At(2, [&] { FormShot(robot().form2.form, "mail_load_prompt"); });
  At(5.5, [&] {
    ASSERT_NE(front_end().scripted_menu(), nullptr);
    Shot(*front_end().scripted_menu(), "settings_menu");
  });
  At(8, [&] { FormShot(robot().chat.form, "chat_console"); });
  // The forward window as the robot fills it.
  bool forward_seen = false;
  std::function<void()> look_for_forward = [&] {
    screen.Refresh();
    for (const ClientPane& pane : screen.shown().documents) {
      if (pane.text.rfind("Fwd: ", 0) == 0 && !forward_seen) {
        forward_seen = true;
        Shot(screen, "client_screen_forward");
      }
    }
    if (!forward_seen && loop_.NowSeconds() < 15) {
      loop_.PostTask(Seconds(0.02), look_for_forward);
    }
  };
  At(9, look_for_forward);
  At(18, [&] { FormShot(robot().form3.form, "status"); });
  At(20.5, [&] {
    ASSERT_NE(front_end().scripted_menu(), nullptr);
    Shot(*front_end().scripted_menu(), "pause_menu");
  });
  At(31, [&] { FormShot(robot().heeh.form, "customize"); });
  RunTo(37);
  EXPECT_TRUE(forward_seen);
  FormShot(robot().bust.form, "room_buster");
  Shot(*desktop_.viewer(), "viewer");
  Shot(screen, "client_screen");
  EXPECT_EQ(CutLabels(screen), std::vector<std::string>()) << "the client's screen";
  if (OnRealScreen()) {
    QApplication::processEvents();
    const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(desktop.save(ShotPath("desktop")));
  }
}

// What X shows at the places the windows' layouts give in twips.
TEST_F(QtFrontEndSessionTest, MainWindowIsOnTheScreenWhereItsLayoutSays) {
  if (!OnRealScreen()) GTEST_SKIP() << "needs a real X server";
  QWidget* window = front_end().WindowOf(robot().server.form);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kXWaitMs));
  const Form& form = robot().server.form;
  const QRect button = PixelRect(robot().server.Picture1);
  const QPoint corner(TwipsToPixels(form.left) + button.left() + 1,
                      TwipsToPixels(form.top) + button.top());
  // Exposed is not yet drawn: on a busy machine X may show the paint some time later.
  QImage screen;
  const bool drawn = QTest::qWaitFor([&] {
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return (screen.pixel(corner) & 0xffffff) == kButtonLight;
  }, kXWaitMs);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(screen.pixel(corner) & 0xffffff, kButtonLight);
  EXPECT_NE(screen.pixel(corner - QPoint(0, 2)) & 0xffffff, kButtonLight);
}

TEST_F(QtFrontEndSessionTest, HoverLightsTheButtonInItsPlace) {
  Picture& normal = robot().server.Picture1;
  normal.on_mouse_move(0, 15, 15);
  front_end().Refresh();
  const QImage server = FormShot(robot().server.form, "server_get_mail_lit");
  EXPECT_EQ(CornerPixel(server, robot().server.Picture16), kLitButtonLight);
}

// The room buster's room name and the customize window's decoration and closing words are
// white on dark blue; the disclaimer is black on white.
TEST_F(QtFrontEndSessionTest, DarkBlueBoxesAreWhiteOnDarkBlue) {
  RunTo(31);
  robot().heeh.Text3.text = "MMMMMMMM";
  front_end().Refresh();
  const QImage customize = FormShot(robot().heeh.form, "customize_boxes");
  // A point of each box's ground: beside the text, inside the frame.
  const auto ground = [&](const Control& box) {
    const QRect rect = PixelRect(box);
    return customize.pixel(rect.left() + 3, rect.top() + 3) & 0xffffff;
  };
  EXPECT_EQ(ground(robot().heeh.Text2), kDarkBlueBox & 0xffffff);
  EXPECT_EQ(ground(robot().heeh.Text3), kDarkBlueBox & 0xffffff);
  EXPECT_EQ(ground(robot().heeh.Text1), 0xffffffu);
  // Text3's letters are drawn light on the dark ground.
  const QRect text3 = PixelRect(robot().heeh.Text3);
  int light = 0;
  for (int x = text3.left() + 2; x < text3.center().x(); ++x) {
    const QColor pixel = customize.pixelColor(x, text3.center().y());
    if (pixel.lightness() > 160) ++light;
  }
  EXPECT_GT(light, 3);

  RunTo(37);
  const QImage buster = FormShot(robot().bust.form, "room_buster_box");
  const QRect text1 = PixelRect(robot().bust.Text1);
  EXPECT_EQ(buster.pixel(text1.right() - 4, text1.top() + 3) & 0xffffff, kDarkBlueBox & 0xffffff);
}

// The captions a label takes later fit it as well as the first.
TEST_F(QtFrontEndSessionTest, LaterCaptionsFitTheirLabels) {
  QWidget* server = front_end().WindowOf(robot().server.form);
  ASSERT_NE(server, nullptr);
  for (const char* caption : {"Click me to add room", "   Click name to ignore"}) {
    robot().server.Label8.caption = caption;
    front_end().Refresh();
    EXPECT_EQ(CutLabels(*server), std::vector<std::string>()) << caption;
  }
  robot().server.Label6.visible = false;
  robot().server.Label7.visible = false;
  robot().server.Label21.visible = true;  // while the mail list is built
  front_end().Refresh();
  EXPECT_EQ(CutLabels(*server), std::vector<std::string>());
}

// The chat console and the customize window: a dialog border with an empty caption and a
// close button alone, which closes them as their own controls do.
TEST_F(QtFrontEndSessionTest, DialogBorderedWindowsCloseFromTheDesktop) {
  const auto expect_dialog_border = [&](const Form& form) {
    QWidget* window = front_end().WindowOf(form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible()) << form.name();
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << form.name();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << form.name();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << form.name();
    EXPECT_EQ(window->windowTitle().trimmed(), QString()) << form.name();
    window->close();
  };
  RunTo(8);
  expect_dialog_border(robot().chat.form);
  EXPECT_FALSE(robot().chat.form.visible);
  EXPECT_FALSE(robot().flags.ChatWindowOpen);
  RunTo(31);
  const std::string disclaimer = robot().server.Text1.text;
  robot().heeh.Text1.text = "not applied";
  expect_dialog_border(robot().heeh.form);
  EXPECT_FALSE(robot().heeh.form.visible);
  EXPECT_EQ(robot().server.Text1.text, disclaimer);
}

// A box a person's pick opens holds the handler that opened it until OK, and nothing else:
// the timeline's operator actions, the members and the client go on meanwhile.
TEST_F(QtFrontEndSessionTest, APersonsBoxHoldsOnlyItsOwnHandler) {
  double help_returned_at = -1;
  At(31, [&] {
    robot().menu_form.sdfhdf.Click();  // Help, picked by a person: not a scripted action
    help_returned_at = loop_.NowSeconds();
  });
  At(41, [&] {
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible()) {
        box = found;
      }
    }
    ASSERT_NE(box, nullptr) << "the help box is up";
    EXPECT_EQ(box->windowTitle(), QString("Zorv Server"));
    EXPECT_LT(help_returned_at, 0) << "the handler waits for OK";
    EXPECT_TRUE(robot().bust.form.visible) << "the room buster scripted for 35 s opened";
    const std::vector<nlohmann::json> lines = run_->world().recorder().OfType("room");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["who"], "Bob");
    EXPECT_NEAR(lines.back()["t"].get<double>(), 40, 0.2) << "Bob spoke on time";
    box->button(QMessageBox::Ok)->click();
  });
  RunTo(42);
  EXPECT_NEAR(help_returned_at, 41, 0.1);
}

}  // namespace
}  // namespace zorv::gui
