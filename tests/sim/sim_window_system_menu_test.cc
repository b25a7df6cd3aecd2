#include <cstring>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/sim_window_system.h"

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;

constexpr unsigned kNew = 101;
constexpr unsigned kOpen = 102;
constexpr unsigned kExit = 103;
constexpr unsigned kPreferences = 201;
constexpr unsigned kProfile = 202;
constexpr unsigned kDeep = 900;

// A frame with a client-like menu bar:
//   &File:     &New, &Open...<TAB>Ctrl+O, separator, E&xit (greyed)
//   Mem&bers:  Set Preferences<TAB>Ctrl+=, Get a Member's Profile (checked), More >
//              More: Deep item
class SimWindowSystemMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = windows_.CreateWindow({"AOL Frame25", "America Online", kNoWindow, {}, true});
    bar_ = windows_.CreateMenu();
    file_ = windows_.CreateMenu();
    members_ = windows_.CreateMenu();
    more_ = windows_.CreateMenu();
    ASSERT_TRUE(windows_.AppendMenu(file_, kMfString, kNew, "&New"));
    ASSERT_TRUE(windows_.AppendMenu(file_, kMfString, kOpen, "&Open...\tCtrl+O"));
    ASSERT_TRUE(windows_.AppendMenu(file_, kMfSeparator, 0, ""));
    ASSERT_TRUE(windows_.AppendMenu(file_, kMfString | kMfGrayed, kExit, "E&xit"));
    ASSERT_TRUE(windows_.AppendMenu(more_, kMfString, kDeep, "Deep item"));
    ASSERT_TRUE(windows_.AppendMenu(members_, kMfString, kPreferences, "Set Preferences\tCtrl+="));
    ASSERT_TRUE(
        windows_.AppendMenu(members_, kMfString | kMfChecked, kProfile, "Get a Member's Profile"));
    ASSERT_TRUE(windows_.AppendMenu(members_, kMfPopup, more_, "More"));
    ASSERT_TRUE(windows_.AppendMenu(bar_, kMfPopup, file_, "&File"));
    ASSERT_TRUE(windows_.AppendMenu(bar_, kMfPopup, members_, "Mem&bers"));
    ASSERT_TRUE(windows_.SetMenu(frame_, bar_));
  }

  // GetMenuString into a buffer of 'x's; the text up to the NUL, or "<untouched>".
  std::string Read(Hmenu menu, unsigned item, int max_count, unsigned flags, int* result) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    *result = windows_.GetMenuString(menu, item, buffer, max_count, flags);
    if (buffer[0] == 'x') return "<untouched>";
    EXPECT_EQ(buffer[std::strlen(buffer) + 1], 'x') << "wrote past the NUL";
    return buffer;
  }

  Hmenu Stale() {
    const Hmenu m = windows_.CreateMenu();
    windows_.DestroyMenu(m);
    return m;
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  SimWindowSystem windows_{loop_};
  Hwnd frame_ = kNoWindow;
  Hmenu bar_ = kNoMenu, file_ = kNoMenu, members_ = kNoMenu, more_ = kNoMenu;
};

TEST_F(SimWindowSystemMenuTest, WalkingTheMenuBar) {
  const Hmenu bar = windows_.GetMenu(frame_);
  EXPECT_EQ(bar, bar_);
  EXPECT_EQ(windows_.GetMenuItemCount(bar), 2);
  EXPECT_EQ(windows_.GetSubMenu(bar, 0), file_);
  EXPECT_EQ(windows_.GetSubMenu(bar, 1), members_);
  EXPECT_EQ(windows_.GetMenuItemCount(file_), 4);
  EXPECT_EQ(windows_.GetSubMenu(members_, 2), more_);
  EXPECT_EQ(windows_.GetSubMenu(file_, 0), kNoMenu);  // a plain item
  EXPECT_EQ(windows_.GetSubMenu(bar, 2), kNoMenu);
  EXPECT_EQ(windows_.GetSubMenu(bar, -1), kNoMenu);
}

struct ItemIdCase {
  const char* name;
  int position;
  unsigned expected;
};

TEST_F(SimWindowSystemMenuTest, ItemIdsOfItemsPopUpsAndBadPositions) {
  const ItemIdCase file_cases[] = {
      {"first item", 0, kNew},         {"item with accelerator", 1, kOpen},
      {"separator", 2, 0},             {"greyed item", 3, kExit},
      {"past the end", 4, kNoMenuItemId}, {"negative", -1, kNoMenuItemId},
  };
  for (const ItemIdCase& c : file_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windows_.GetMenuItemID(file_, c.position), c.expected);
  }
  EXPECT_EQ(windows_.GetMenuItemID(bar_, 0), kNoMenuItemId) << "a pop-up entry";
  EXPECT_EQ(windows_.GetMenuItemID(members_, 2), kNoMenuItemId) << "a pop-up entry";
  EXPECT_EQ(windows_.GetMenuItemID(kNoMenu, 0), kNoMenuItemId);
  EXPECT_EQ(windows_.GetMenuItemID(Stale(), 0), kNoMenuItemId);
  EXPECT_EQ(windows_.GetMenuItemCount(kNoMenu), -1);
  EXPECT_EQ(windows_.GetMenuItemCount(Stale()), -1);
}

struct StringCase {
  const char* name;
  Hmenu menu;
  unsigned item;
  int max_count;
  unsigned flags;
  int expected_result;
  const char* expected_text;
};

TEST_F(SimWindowSystemMenuTest, GetMenuStringCopiesAtMostMaxCountMinusOne) {
  const StringCase cases[] = {
      // RunMenuCommand reads len(name) + 1 characters: a caption that begins with the name.
      {"menu caption, exact size", bar_, 1, 9, kMfByPosition, 8,
       "Mem&bers"},
      {"menu caption, one short", bar_, 1, 8, kMfByPosition, 7,
       "Mem&ber"},
      {"caption keeps TAB and accelerator", file_, 1, 64, kMfByPosition,
       15, "&Open...\tCtrl+O"},
      {"caption cut before the TAB", file_, 1, 9, kMfByPosition, 8,
       "&Open..."},
      {"room for the NUL only", file_, 0, 1, kMfByPosition, 0, ""},
      {"no room at all", file_, 0, 0, kMfByPosition, 0, "<untouched>"},
      {"greyed items read like others", file_, 3, 30, kMfByPosition, 5,
       "E&xit"},
      {"separator writes the NUL", file_, 2, 50, kMfByPosition, 0, ""},
      {"separator, no room", file_, 2, 0, kMfByPosition, 0,
       "<untouched>"},
      {"position past the end", file_, 4, 50, kMfByPosition, 0,
       "<untouched>"},
      {"by command", file_, kOpen, 6, kMfByCommand, 5, "&Open"},
      {"by command searches sub-menus", bar_, kDeep, 50, kMfByCommand,
       9, "Deep item"},
      {"by command, unknown id", bar_, 555, 50, kMfByCommand, 0,
       "<untouched>"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.name);
    int result = -99;
    EXPECT_EQ(Read(c.menu, c.item, c.max_count, c.flags, &result), c.expected_text);
    EXPECT_EQ(result, c.expected_result);
  }
  int result = -99;
  EXPECT_EQ(Read(kNoMenu, 0, 50, kMfByPosition, &result), "<untouched>");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Read(Stale(), 0, 50, kMfByPosition, &result), "<untouched>");
  EXPECT_EQ(result, 0);
}

TEST_F(SimWindowSystemMenuTest, InsertAndRemoveItems) {
  ASSERT_TRUE(windows_.InsertMenu(file_, 0, kMfByPosition | kMfString, 100, "First"));
  ASSERT_TRUE(windows_.InsertMenu(file_, 99, kMfByPosition | kMfString, 199, "Last"));
  EXPECT_EQ(windows_.GetMenuItemID(file_, 0), 100u);
  EXPECT_EQ(windows_.GetMenuItemID(file_, 1), kNew);
  EXPECT_EQ(windows_.GetMenuItemID(file_, 5), 199u);

  EXPECT_TRUE(windows_.RemoveMenu(file_, 0, kMfByPosition));
  EXPECT_TRUE(windows_.RemoveMenu(bar_, kDeep, kMfByCommand));  // found in a sub-menu
  EXPECT_EQ(windows_.GetMenuItemCount(more_), 0);
  EXPECT_FALSE(windows_.RemoveMenu(bar_, kDeep, kMfByCommand));
  EXPECT_FALSE(windows_.RemoveMenu(file_, 10, kMfByPosition));
  EXPECT_EQ(windows_.GetMenuItemID(file_, 0), kNew);

  // Removing a pop-up entry leaves its menu alive.
  EXPECT_TRUE(windows_.RemoveMenu(members_, 2, kMfByPosition));
  EXPECT_EQ(windows_.GetMenuItemCount(more_), 0);
  EXPECT_EQ(windows_.GetMenuItemCount(members_), 2);
}

TEST_F(SimWindowSystemMenuTest, ItemsKeepTheirFlags) {
  const std::vector<MenuItemInfo> items = windows_.MenuItems(file_);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].flags, kMfString);
  EXPECT_EQ(items[2].flags, kMfSeparator);
  EXPECT_EQ(items[3].flags, kMfGrayed);
  EXPECT_EQ(windows_.MenuItems(members_)[1].flags, kMfChecked);
  EXPECT_EQ(windows_.MenuItems(members_)[2].popup, more_);
}

TEST_F(SimWindowSystemMenuTest, RefusedArguments) {
  EXPECT_FALSE(windows_.AppendMenu(bar_, kMfPopup, Stale(), "Gone"));
  EXPECT_FALSE(windows_.AppendMenu(bar_, kMfPopup, 0x12345, "Too big"));
  EXPECT_FALSE(windows_.AppendMenu(kNoMenu, kMfString, 1, "x"));
  EXPECT_FALSE(windows_.InsertMenu(Stale(), 0, kMfString, 1, "x"));
  EXPECT_FALSE(windows_.SetMenu(frame_, Stale()));
  EXPECT_EQ(windows_.GetMenu(frame_), bar_);
  EXPECT_FALSE(windows_.DestroyMenu(kNoMenu));
  EXPECT_FALSE(windows_.DestroyMenu(Stale()));
  EXPECT_EQ(windows_.GetMenuItemCount(bar_), 2);
}

TEST_F(SimWindowSystemMenuTest, SetMenuZeroTakesTheMenuAway) {
  EXPECT_TRUE(windows_.SetMenu(frame_, kNoMenu));
  EXPECT_EQ(windows_.GetMenu(frame_), kNoMenu);
  EXPECT_EQ(windows_.GetMenuItemCount(windows_.GetMenu(frame_)), -1);
  EXPECT_EQ(windows_.GetMenuItemCount(bar_), 2) << "the menu itself lives on";
}

TEST_F(SimWindowSystemMenuTest, DestroyMenuTakesItsPopUpsAndNamesNothingAfterwards) {
  const Hmenu other = windows_.CreateMenu();
  EXPECT_TRUE(windows_.DestroyMenu(bar_));
  for (Hmenu m : {bar_, file_, members_, more_}) {
    EXPECT_EQ(windows_.GetMenuItemCount(m), -1);
  }
  EXPECT_EQ(windows_.GetMenu(frame_), kNoMenu);
  EXPECT_EQ(windows_.menu_count(), 1u);
  // New menus get new handles.
  for (int i = 0; i < 10; ++i) {
    const Hmenu m = windows_.CreateMenu();
    EXPECT_TRUE(m != bar_ && m != file_ && m != members_ && m != more_ && m != other);
  }
}

TEST_F(SimWindowSystemMenuTest, MenuInsideItselfDoesNotLoop) {
  ASSERT_TRUE(windows_.AppendMenu(more_, kMfPopup, members_, "Back up"));
  int result = -99;
  EXPECT_EQ(Read(bar_, 555, 50, kMfByCommand, &result), "<untouched>");
  EXPECT_TRUE(windows_.DestroyMenu(bar_));
  EXPECT_EQ(windows_.menu_count(), 0u);
}

TEST_F(SimWindowSystemMenuTest, DestroyingTheWindowDestroysItsMenu) {
  windows_.DestroyWindow(frame_);
  EXPECT_EQ(windows_.GetMenuItemCount(bar_), -1);
  EXPECT_EQ(windows_.GetMenuItemCount(more_), -1);
  EXPECT_EQ(windows_.menu_count(), 0u);
}

}  // namespace
}  // namespace zorv::sim
