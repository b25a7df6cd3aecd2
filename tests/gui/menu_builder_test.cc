#include "gui/menu_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "forms/form.h"
#include "gui/qt_front_end.h"
#include "gui/qt_test_application.h"

namespace zorv::gui {
namespace {

class QtFrontEndMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  QtFrontEndMenuTest() {
    MenuItem& pause = menu_.AddItem("ipause", "&Pause");
    pause.checked = true;
    pause.on_click = [this] { log_.push_back("ipause"); };
    menu_.AddItem("sep1", "-");
    MenuItem& min1 = menu_.AddItem("min1", "Go out in &1min..");
    min1.enabled = false;
    min1.on_click = [this] { log_.push_back("min1"); };
    menu_.AddItem("hidden", "Hidden").visible = false;
    MenuItem& timing = menu_.AddItem("timing", "&Timing \x95");
    MenuItem& min5 = timing.AddItem("min5", "5 min");
    min5.checked = true;
    timing.AddItem("min10", "10 min").on_click = [this] { log_.push_back("min10"); };
  }

  // Picks the action with that text from the pop-up menu that is open, by the keyboard.
  static void PickWhenOpen(const QString& text) {
    QTimer::singleShot(0, [text] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(popup, nullptr);
      for (QAction* action : popup->actions()) {
        if (action->text() == text) popup->setActiveAction(action);
      }
      QTest::keyClick(popup, text.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
  }

  Form form_{"Server"};
  MenuItem menu_{"mnupause", "Pause"};
  std::vector<std::string> log_;
};

TEST_F(QtFrontEndMenuTest, ItemsBecomeActionsWithCheckMarksAndStates) {
  QMenu qmenu;
  const auto items = BuildMenu(menu_, qmenu);
  const QList<QAction*> actions = qmenu.actions();
  ASSERT_EQ(actions.size(), 4);

  const struct {
    const char* text;
    bool separator;
    bool checked;
    bool enabled;
    const char* item;
  } expected[] = {
      {"&Pause", false, true, true, "ipause"},
      {"", true, false, true, nullptr},
      {"Go out in &1min..", false, false, false, "min1"},
      {"&Timing \u2022", false, false, true, "timing"},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QAction* action = actions[i];
    EXPECT_EQ(action->text(), QString::fromUtf8(expected[i].text));
    EXPECT_EQ(action->isSeparator(), expected[i].separator);
    EXPECT_EQ(action->isChecked(), expected[i].checked);
    EXPECT_EQ(action->isCheckable(), expected[i].checked) << "no empty check boxes";
    EXPECT_EQ(action->isEnabled(), expected[i].enabled);
    if (expected[i].item != nullptr) {
      ASSERT_TRUE(items.count(action));
      EXPECT_EQ(items.at(action)->name(), expected[i].item);
    }
  }
  QMenu* timing = actions[3]->menu();
  ASSERT_NE(timing, nullptr);
  ASSERT_EQ(timing->actions().size(), 2);
  EXPECT_TRUE(timing->actions()[0]->isChecked());
  EXPECT_EQ(items.at(timing->actions()[1])->name(), "min10");
}

TEST_F(QtFrontEndMenuTest, PopupRunsThePickedCommandBeforeReturning) {
  QtFrontEnd front_end;
  front_end.AddForm(form_);
  PickWhenOpen("&Pause");
  front_end.PopupMenu(form_, menu_);
  log_.push_back("returned");
  EXPECT_EQ(log_, (std::vector<std::string>{"ipause", "returned"}));
}

TEST_F(QtFrontEndMenuTest, PopupClosedWithoutAPickRunsNothing) {
  QtFrontEnd front_end;
  front_end.AddForm(form_);
  PickWhenOpen("");
  front_end.PopupMenu(form_, menu_);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace zorv::gui
