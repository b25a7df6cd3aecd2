#include "gui/qt_front_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QKeyEvent>

#include "forms/form.h"
#include "forms/list_box.h"
#include "gui/qt_test_application.h"
#include "gui/twips.h"

namespace zorv::gui {
namespace {

std::string Name(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return "left";
    case MouseButton::kRight:
      return "right";
    case MouseButton::kMiddle:
      return "middle";
  }
  return "?";
}

// A small borderless window with one control of each kind whose handlers log what they
// get, and its Qt window.
class QtFrontEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  QtFrontEndTest() {
    form_.left = 3405;
    form_.top = 1830;
    form_.width = 3990;
    form_.height = 1830;
    form_.visible = true;
    caption_.left = 240;
    caption_.top = 120;
    caption_.width = 1575;
    caption_.height = 225;
    caption_.caption = "    People Served";
    button_.left = 240;
    button_.top = 1380;
    button_.width = 285;
    button_.height = 285;
    button_.artwork = "button";
    list_.left = 2115;
    list_.top = 1060;
    list_.width = 1575;
    list_.height = 225;
    box_.left = 240;
    box_.top = 600;
    box_.width = 1500;
    box_.height = 285;
    Log(button_, "Picture1");
    Log(list_, "List6");
    front_end_.AddForm(form_);
  }

  void Log(Control& control, const std::string& name) {
    control.on_mouse_down = [this, name](MouseButton b, int x, int y) {
      log_.push_back(name + " down " + Name(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    control.on_mouse_up = [this, name](MouseButton b, int, int) {
      log_.push_back(name + " up " + Name(b));
    };
    control.on_click = [this, name] { log_.push_back(name + " click"); };
    control.on_dbl_click = [this, name] { log_.push_back(name + " dblclick"); };
    control.on_mouse_move = [this, name](int buttons, int x, int y) {
      log_.push_back(name + " move " + std::to_string(buttons) + " " + std::to_string(x) + "," +
                     std::to_string(y));
    };
  }

  QWidget& Window() { return *front_end_.WindowOf(form_); }
  template <typename T = QWidget>
  T& Widget(const std::string& name) {
    auto* widget = dynamic_cast<T*>(front_end_.ControlWidget(form_, name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }
  // A mouse event with buttons held, as QTest cannot send one.
  static void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }

  // A key that types a character without a key code of its own (as dead keys give).
  static void TypeCharacter(QWidget& widget, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
  }

  Form form_{"Server"};
  Label& caption_ = form_.Add<Label>("Label6");
  Picture& button_ = form_.Add<Picture>("Picture1");
  ListBox& list_ = form_.Add<ListBox>("List6");
  TextBox& box_ = form_.Add<TextBox>("Text2");
  std::vector<std::string> log_;
  QtFrontEnd front_end_;  // after the form: its windows go first
};

TEST(QtFrontEndTwipsTest, RoundToTheNearestPixel) {
  const struct {
    int twips;
    int pixels;
  } cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {3405, 227}, {-8, -1}, {-7, 0}, {3990, 266}};
  for (const auto& c : cases) EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
}

TEST_F(QtFrontEndTest, WindowAndControlsArePlacedInPixels) {
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().geometry(), QRect(227, 122, 266, 122));
  EXPECT_TRUE(Window().windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Widget("Picture1").geometry(), QRect(16, 92, 19, 19));
  EXPECT_EQ(Widget("Label6").geometry(), QRect(16, 8, 105, 15));
  EXPECT_EQ(Widget<QLabel>("Label6").text(), QString("    People Served"));
}

TEST_F(QtFrontEndTest, WidgetsFollowTheModelsOnRefresh) {
  caption_.caption = "Stop \x95";
  button_.visible = false;
  list_.AddItem("Alice");
  list_.AddItem("B\xF6rje");
  list_.set_list_index(1);
  box_.text = "sent \xA7";
  form_.left = 1500;
  form_.topmost = true;
  front_end_.Refresh();

  EXPECT_EQ(Widget<QLabel>("Label6").text(), QString::fromUtf8("Stop \u2022"));
  EXPECT_FALSE(Widget("Picture1").isVisible());
  auto& list = Widget<QListWidget>("List6");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(1)->text(), QString::fromUtf8("B\u00F6rje"));
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_EQ(Widget<QLineEdit>("Text2").text(), QString::fromUtf8("sent \u00A7"));
  EXPECT_EQ(Window().pos(), QPoint(100, 122));
  EXPECT_TRUE(Window().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(Window().isVisible());

  form_.window_state = WindowState::kMinimized;
  front_end_.Refresh();
  EXPECT_TRUE(Window().isMinimized());
  form_.visible = false;
  front_end_.Refresh();
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(QtFrontEndTest, ClickOnAPictureRunsItsHandlersInTheirOrder) {
  QTest::mouseClick(&Widget("Picture1"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
  EXPECT_EQ(log_, (std::vector<std::string>{"Picture1 down left 75,90", "Picture1 up left",
                                            "Picture1 click"}));
}

TEST_F(QtFrontEndTest, RightButtonAndReleaseOutsideGiveNoClick) {
  QTest::mouseClick(&Widget("Picture1"), Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
  QWidget& picture = Widget("Picture1");
  SendMouse(picture, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton, Qt::LeftButton);
  SendMouse(picture, QEvent::MouseButtonRelease, QPoint(40, 6), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(log_, (std::vector<std::string>{"Picture1 down right 75,90", "Picture1 up right",
                                            "Picture1 down left 75,90", "Picture1 up left"}));
}

TEST_F(QtFrontEndTest, MouseMoveTellsTheButtonsHeld) {
  QWidget& picture = Widget("Picture1");
  SendMouse(picture, QEvent::MouseMove, QPoint(2, 3), Qt::NoButton, Qt::NoButton);
  SendMouse(picture, QEvent::MouseMove, QPoint(4, 3), Qt::NoButton,
            Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(log_, (std::vector<std::string>{"Picture1 move 0 30,45", "Picture1 move 3 60,45"}));
}

TEST_F(QtFrontEndTest, DoubleClickOnAListEntrySelectsItBeforeTheHandlers) {
  list_.AddItem("Alice");
  list_.AddItem("Bob");
  list_.on_mouse_down = [this](MouseButton, int, int) {
    log_.push_back("down at " + list_.Text());
  };
  list_.height = 600;  // both entries in sight
  front_end_.Refresh();
  auto& list = Widget<QListWidget>("List6");
  QWidget& viewport = *list.viewport();
  const QPoint bob = list.visualItemRect(list.item(1)).center();

  // What the desktop sends for a double-click.
  SendMouse(viewport, QEvent::MouseButtonPress, bob, Qt::LeftButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, bob, Qt::LeftButton, Qt::NoButton);
  SendMouse(viewport, QEvent::MouseButtonDblClick, bob, Qt::LeftButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, bob, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(log_, (std::vector<std::string>{"down at Bob", "List6 up left", "List6 click",
                                            "List6 dblclick", "List6 up left"}));
  EXPECT_EQ(list_.ListIndex(), 1);
  EXPECT_EQ(list.currentRow(), 1);

  log_.clear();
  SendMouse(viewport, QEvent::MouseButtonPress, QPoint(5, 35), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(list_.ListIndex(), -1) << "a press beside the entries selects nothing";
  EXPECT_EQ(list.currentRow(), -1);
}

TEST_F(QtFrontEndTest, TypingSetsTheTextAndCaret) {
  auto& edit = Widget<QLineEdit>("Text2");
  QTest::keyClick(&edit, 'h');
  TypeCharacter(edit, QString::fromUtf8("\u00E9"));
  EXPECT_EQ(box_.text, "h\xE9");
  EXPECT_EQ(box_.sel_start, 2);
}

TEST_F(QtFrontEndTest, KeyHandlerSeesEachKeyFirstAndMaySwallowOrReplaceIt) {
  std::vector<int> keys;
  box_.on_key_press = [&](int& key) {
    keys.push_back(key);
    if (key == 'x') key = 'y';
    if (key == 13) {
      key = 0;
      box_.text.clear();  // the line is sent
      box_.sel_start = 0;
    }
  };
  auto& edit = Widget<QLineEdit>("Text2");
  QTest::keyClicks(&edit, "ax");
  EXPECT_EQ(box_.text, "ay");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(keys, (std::vector<int>{'a', 'x', 13}));
  EXPECT_EQ(box_.text, "");
  EXPECT_EQ(edit.text(), QString());
}

TEST_F(QtFrontEndTest, TallTextBoxesHoldLinesEndingInCrLf) {
  TextBox& log = form_.Add<TextBox>("Text1");
  log.height = 2535;
  log.width = 6015;
  log.text = "\r\nAlice: hi\r\n";
  log.sel_start = static_cast<int>(log.text.size());
  QtFrontEnd front_end;
  front_end.AddForm(form_);
  auto* edit = dynamic_cast<QPlainTextEdit*>(front_end.ControlWidget(form_, "Text1"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText(), QString("\nAlice: hi\n"));
  EXPECT_EQ(edit->textCursor().position(), 11);
  QTest::keyClicks(edit, "ok");
  EXPECT_EQ(log.text, "\r\nAlice: hi\r\nok");
  EXPECT_EQ(log.sel_start, static_cast<int>(log.text.size()));
  front_end.RemoveForms();
}

TEST_F(QtFrontEndTest, DragFollowsTheMouseAndMovesTheForm) {
  caption_.on_mouse_down = [this](MouseButton button, int, int) {
    if (button == MouseButton::kLeft) front_end_.BeginDrag(form_);
  };
  caption_.on_mouse_up = [this](MouseButton, int, int) { log_.push_back("up"); };
  QWidget& label = Widget("Label6");
  SendMouse(label, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
  SendMouse(label, QEvent::MouseMove, QPoint(25, 15), Qt::NoButton, Qt::LeftButton);
  SendMouse(label, QEvent::MouseButtonRelease, QPoint(25, 15), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Window().pos(), QPoint(247, 132));
  EXPECT_EQ(form_.left, 3705);
  EXPECT_EQ(form_.top, 1980);
  EXPECT_TRUE(log_.empty()) << "the drag swallows the release";
  front_end_.Refresh();
  EXPECT_EQ(Window().pos(), QPoint(247, 132));
}

TEST_F(QtFrontEndTest, PlacementRequestsGoToTheForm) {
  form_.visible = false;
  front_end_.Refresh();
  front_end_.SetTopmost(form_);
  EXPECT_TRUE(form_.visible);
  EXPECT_TRUE(form_.topmost);
  EXPECT_TRUE(Window().isVisible());
  front_end_.MoveForm(form_, 150, -300);
  EXPECT_EQ(Window().pos(), QPoint(10, -20));
  EXPECT_EQ(front_end_.ScreenWidth() % kTwipsPerPixel, 0);
  EXPECT_GT(front_end_.ScreenWidth(), 0);
}

QMessageBox* VisibleMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
      return box;
    }
  }
  return nullptr;
}

// The box of a person's action returns at OK; meanwhile the robot's windows take no input.
TEST_F(QtFrontEndTest, MessageBoxShowsTheTextWithItsIconUntilOk) {
  std::string told;
  front_end_.on_message_box = [&](std::string_view title, std::string_view text, MessageBoxIcon) {
    told = std::string(title) + "|" + std::string(text);
  };
  QString shown;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = VisibleMessageBox();
    ASSERT_NE(box, nullptr);
    shown = box->windowTitle() + "|" + box->text();
    icon = box->icon();
    QTest::mouseClick(&Widget("Picture1"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    box->button(QMessageBox::Ok)->click();
  });
  front_end_.ShowMessageBox("Zorv", "No mail \x95", MessageBoxIcon::kStop);
  EXPECT_EQ(told, "Zorv|No mail \x95");
  EXPECT_EQ(shown, QString::fromUtf8("Zorv|No mail \u2022"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_TRUE(log_.empty()) << "a click while the box was up reached the window";
  QTest::mouseClick(&Widget("Picture1"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
  EXPECT_EQ(log_.size(), 3u) << "the window takes clicks again";
}

// A scripted press opens its menu without waiting for a person: PopupMenu returns with the
// menu on the screen, and the next scripted action (the pick) or the timeout closes it.
// Were the menu modal, the guard would find it open inside PopupMenu and close it.
class QtFrontEndScriptedTest : public QtFrontEndTest {
 protected:
  QtFrontEndScriptedTest() {
    menu_.AddItem("ipause", "&Pause").on_click = [this] { log_.push_back("ipause"); };
    menu_.AddItem("min3", "Go out in &3min..");
  }

  // Pops the menu up inside a scripted action; says whether the call waited for someone.
  bool PopupBlocked() {
    bool returned = false;
    bool blocked = false;
    QTimer::singleShot(0, [&] {
      if (returned) return;
      blocked = true;
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    front_end_.BeginScriptedAction();
    front_end_.PopupMenu(form_, menu_);
    front_end_.EndScriptedAction();
    returned = true;
    QApplication::processEvents();
    return blocked;
  }

  MenuItem menu_{"mnupause", "Pause"};
};

TEST_F(QtFrontEndScriptedTest, PressShowsTheMenuAndReturnsAtOnce) {
  ASSERT_FALSE(PopupBlocked());
  QMenu* shown = front_end_.scripted_menu();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  ASSERT_EQ(shown->actions().size(), 2);
  EXPECT_EQ(shown->actions()[0]->text(), QString("&Pause"));
  EXPECT_TRUE(log_.empty()) << "nothing is picked by the press";

  // The pick that follows is the next scripted action: it closes the menu first.
  front_end_.BeginScriptedAction();
  EXPECT_EQ(front_end_.scripted_menu(), nullptr);
  front_end_.EndScriptedAction();
}

TEST_F(QtFrontEndScriptedTest, MenuClosesByItselfAfterTheTimeout) {
  front_end_.set_scripted_timeouts(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  ASSERT_FALSE(PopupBlocked());
  QApplication::processEvents();
  EXPECT_EQ(front_end_.scripted_menu(), nullptr);
}

TEST_F(QtFrontEndScriptedTest, APersonMayStillPickFromIt) {
  ASSERT_FALSE(PopupBlocked());
  QMenu* shown = front_end_.scripted_menu();
  ASSERT_NE(shown, nullptr);
  shown->actions()[0]->trigger();
  EXPECT_EQ(log_, (std::vector<std::string>{"ipause"}));
  EXPECT_EQ(front_end_.scripted_menu(), nullptr);
}

TEST_F(QtFrontEndScriptedTest, MessageBoxOfAScriptedActionDoesNotWait) {
  bool returned = false;
  bool blocked = false;
  QTimer::singleShot(0, [&] {
    if (returned) return;
    blocked = true;
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  std::string told;
  front_end_.on_message_box = [&](std::string_view, std::string_view text, MessageBoxIcon) {
    told = std::string(text);
  };
  front_end_.set_scripted_timeouts(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  front_end_.BeginScriptedAction();
  front_end_.ShowMessageBox("Start the server", "Not started \x95", MessageBoxIcon::kInformation);
  front_end_.EndScriptedAction();
  returned = true;
  EXPECT_FALSE(blocked);
  EXPECT_EQ(told, "Not started \x95");
  const auto open_boxes = [] {
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) ++boxes;
    }
    return boxes;
  };
  EXPECT_EQ(open_boxes(), 1);
  QApplication::processEvents();  // the timeout
  EXPECT_EQ(open_boxes(), 0);
}

}  // namespace
}  // namespace zorv::gui
