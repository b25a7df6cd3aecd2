#include "sim/controls/list_box.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/controls/controls_fixture.h"

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;

constexpr WParam kMinusOne = static_cast<WParam>(-1);

class SimControlsListBoxTest : public SimControlsTest {
 protected:
  void SetUp() override {
    box_ = ListBox::Create(windows_, Describe("_AOL_Listbox"),
                           {"Jane Doe", "Bob", "caf\xE9 \x95 menu"});
    h_ = box_->hwnd();
    ASSERT_NE(h_, kNoWindow);
  }
  LResult Send(Msg m, WParam w = 0, LParam l = 0) { return robot().SendMessage(h_, m, w, l); }

  std::shared_ptr<ListBox> box_;
  Hwnd h_ = kNoWindow;
};

struct IndexCase {
  const char* name;
  WParam index;
  LResult result;
  const char* text;  // nullptr: buffer untouched
};

TEST_F(SimControlsListBoxTest, GetTextAndTextLength) {
  const IndexCase cases[] = {
      {"first", 0, 8, "Jane Doe"},
      {"last, cp1252 bytes", 2, 11, "caf\xE9 \x95 menu"},
      {"past the end", 3, kLbErr, nullptr},
      {"-1", kMinusOne, kLbErr, nullptr},
      {"16-bit -1", 0xFFFF, kLbErr, nullptr},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Send(kLbGetText, c.index, Buffer(buffer)), c.result);
    EXPECT_EQ(Send(kLbGetTextLen, c.index), c.result);
    if (c.text == nullptr) {
      EXPECT_EQ(buffer[0], 'x');
    } else {
      EXPECT_STREQ(buffer, c.text);
    }
  }
  EXPECT_EQ(Send(kLbGetCount), 3);
}

TEST_F(SimControlsListBoxTest, SetCurSelSelectsOrClears) {
  struct Case {
    const char* name;
    WParam index;
    LResult result;
    LResult selection_after;
  };
  const Case cases[] = {
      {"select", 1, 1, 1},
      {"past the end clears", 3, kLbErr, kLbErr},
      {"select again", 2, 2, 2},
      {"-1 clears", kMinusOne, kLbErr, kLbErr},
      {"select first", 0, 0, 0},
      {"16-bit -1 clears", 0xFFFF, kLbErr, kLbErr},
  };
  std::vector<int> selected;
  box_->on_select = [&selected](int index) { selected.push_back(index); };
  EXPECT_EQ(Send(kLbGetCurSel), kLbErr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Send(kLbSetCurSel, c.index), c.result);
    EXPECT_EQ(Send(kLbGetCurSel), c.selection_after);
  }
  EXPECT_THAT(selected, ElementsAre(1, -1, 2, -1, 0, -1));
}

TEST_F(SimControlsListBoxTest, AddInsertDeleteKeepTheSelectionOnItsItem) {
  Send(kLbSetCurSel, 1);  // "Bob"
  EXPECT_EQ(Send(kLbAddString, 0, Text("added")), 3);
  EXPECT_EQ(Send(kLbInsertString, 0, Text("front")), 0);
  EXPECT_EQ(Send(kLbInsertString, kMinusOne, Text("end")), 5);
  EXPECT_EQ(Send(kLbInsertString, 9, Text("bad")), kLbErr);
  EXPECT_THAT(box_->items(),
              ElementsAre("front", "Jane Doe", "Bob", "caf\xE9 \x95 menu", "added", "end"));
  EXPECT_EQ(Send(kLbGetCurSel), 2);

  EXPECT_EQ(Send(kLbDeleteString, 0), 5);
  EXPECT_EQ(Send(kLbGetCurSel), 1);
  EXPECT_EQ(Send(kLbDeleteString, 7), kLbErr);
  EXPECT_EQ(Send(kLbDeleteString, 1), 4);  // the selected item
  EXPECT_EQ(Send(kLbGetCurSel), kLbErr);
  EXPECT_THAT(box_->items(), ElementsAre("Jane Doe", "caf\xE9 \x95 menu", "added", "end"));

  EXPECT_EQ(Send(kLbResetContent), 0);
  EXPECT_EQ(Send(kLbGetCount), 0);
  EXPECT_EQ(Send(kLbSetCurSel, 0), kLbErr);
}

TEST_F(SimControlsListBoxTest, OwnerAccessors) {
  box_->SetSelection(2);
  EXPECT_EQ(Send(kLbGetCurSel), 2);
  box_->SetItems({"(1) Subject one", "(2) Subject two"});
  EXPECT_EQ(box_->selection(), -1);
  box_->AddItem("(3) Subject three");
  EXPECT_EQ(Send(kLbGetCount), 3);
  box_->SetSelection(7);
  EXPECT_EQ(box_->selection(), -1);
  // The window's own text is separate from its items.
  EXPECT_EQ(Send(kWmSetText, 0, Text("caption")), 1);
  EXPECT_EQ(windows_.WindowCaption(h_), "caption");
}

// Items made on demand answer as stored ones do; the first change makes them all, once.
TEST_F(SimControlsListBoxTest, ItemsMadeOnDemand) {
  int made = 0;
  box_->SetSelection(1);
  box_->SetItemsMadeOnDemand(3, [&made](std::size_t i) {
    ++made;
    return "line " + std::to_string(i);
  });
  EXPECT_EQ(Send(kLbGetCurSel), kLbErr);
  EXPECT_EQ(Send(kLbGetCount), 3);
  EXPECT_EQ(Send(kLbGetTextLen, 2), 6);
  char buffer[16] = {};
  EXPECT_EQ(Send(kLbGetText, 1, reinterpret_cast<LParam>(buffer)), 6);
  EXPECT_STREQ(buffer, "line 1");
  EXPECT_EQ(Send(kLbGetText, 3, reinterpret_cast<LParam>(buffer)), kLbErr);
  EXPECT_EQ(Send(kLbSetCurSel, 2), 2);

  EXPECT_EQ(Send(kLbDeleteString, 0), 2);
  EXPECT_EQ(box_->selection(), 1);
  const int made_when_changed = made;
  box_->AddItem("last");
  EXPECT_THAT(box_->items(), ElementsAre("line 1", "line 2", "last"));
  EXPECT_EQ(made, made_when_changed);
  EXPECT_EQ(Send(kLbResetContent), 0);
  EXPECT_EQ(Send(kLbGetCount), 0);
}

TEST_F(SimControlsListBoxTest, AnyClassName) {
  auto tree = ListBox::Create(windows_, Describe("_AOL_TREE"), {"mail"});
  EXPECT_EQ(robot().GetClassName(tree->hwnd()), "_AOL_TREE");
  EXPECT_EQ(robot().SendMessage(tree->hwnd(), kLbGetCount, 0, 0), 1);
}

}  // namespace
}  // namespace zorv::sim
