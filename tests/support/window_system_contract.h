#pragma once

// The window-system contract's tests, one set of bodies for every window system that
// implements it: the simulated one (tests/sim) and user32 under Wine (tests/win32). A
// file instantiates them with its backends:
//   INSTANTIATE_TEST_SUITE_P(Sim, WindowSystemContract, ::testing::Values(MakeSimBackend));
// Where user32 differs from the 16-bit platform the robot was written for, the test says
// so and checks each side's behaviour.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "platform/window_host.h"
#include "platform/window_system.h"
#include "sim/controls/list_box.h"

namespace zorv::contract {

// One window system, seen from both sides, with its loop.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual WindowSystem& windows() = 0;
  virtual WindowHost& host() = 0;
  virtual EventLoop& loop() = 0;
  // True where top-level windows of other programs may be present (a real desktop).
  virtual bool shared_desktop() const = 0;
  // True where WM_DESTROY reaches a parent before its children (user32).
  virtual bool parent_destroyed_first() const = 0;
};

using BackendFactory = std::unique_ptr<Backend> (*)();

class WindowSystemContract : public ::testing::TestWithParam<BackendFactory> {
 protected:
  void SetUp() override { backend_ = GetParam()(); }
  void TearDown() override {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) host().DestroyWindow(*it);
    backend_.reset();
  }

  WindowSystem& windows() { return backend_->windows(); }
  WindowHost& host() { return backend_->host(); }

  Hwnd Make(const std::string& class_name, const std::string& caption, Hwnd parent = kNoWindow,
            WindowProc proc = {}) {
    WindowDescription description;
    description.class_name = class_name;
    description.caption = caption;
    description.parent = parent;
    description.proc = std::move(proc);
    const Hwnd h = host().CreateWindow(description);
    EXPECT_NE(h, kNoWindow) << class_name;
    if (parent == kNoWindow) made_.push_back(h);
    return h;
  }

  // "n:text" of GetWindowText into a buffer of `size`; bytes it did not write are not shown.
  std::string Text(Hwnd h, int size) {
    std::string buffer(static_cast<std::size_t>(size) + 8, '#');
    const int n = windows().GetWindowText(h, buffer.data(), size);
    buffer.resize(buffer.find('#') == std::string::npos ? buffer.size() : buffer.find('#'));
    return std::to_string(n) + ":" + std::string(buffer.c_str());
  }

  std::unique_ptr<Backend> backend_;
  std::vector<Hwnd> made_;
};

inline LParam Str(const char* s) { return reinterpret_cast<LParam>(s); }

TEST_P(WindowSystemContract, FindWindowIgnoresCaseOfClassAndCaption) {
  const Hwnd frame = Make("ZorvContractFrame", "America Online");
  EXPECT_EQ(windows().FindWindow("zorvcontractframe", "AMERICA ONLINE"), frame);
  EXPECT_EQ(windows().FindWindow("ZORVCONTRACTFRAME", std::nullopt), frame);
  EXPECT_EQ(windows().FindWindow(std::nullopt, "america online"), frame);
  EXPECT_EQ(windows().FindWindow("ZorvContractFrame", "America"), kNoWindow);
  EXPECT_EQ(windows().FindWindow("ZorvContractFram", std::nullopt), kNoWindow);
}

TEST_P(WindowSystemContract, NewestTopLevelWindowIsFoundFirst) {
  Make("ZorvContractTop", "old");
  const Hwnd newer = Make("ZorvContractTop", "new");
  EXPECT_EQ(windows().FindWindow("ZorvContractTop", std::nullopt), newer);
}

TEST_P(WindowSystemContract, ChildrenKeepCreationOrder) {
  const Hwnd parent = Make("ZorvContractParent", "p");
  const Hwnd a = Make("ZorvContractChild", "a", parent);
  const Hwnd b = Make("ZorvContractChild", "b", parent);
  const Hwnd c = Make("ZorvContractChild", "c", parent);
  const Hwnd grandchild = Make("ZorvContractChild", "b1", b);
  EXPECT_EQ(windows().GetWindow(parent, kGwChild), a);
  EXPECT_EQ(windows().GetWindow(a, kGwHwndNext), b);
  EXPECT_EQ(windows().GetWindow(b, kGwHwndNext), c);
  EXPECT_EQ(windows().GetWindow(c, kGwHwndNext), kNoWindow);
  EXPECT_EQ(windows().GetWindow(c, kGwHwndPrev), b);
  EXPECT_EQ(windows().GetWindow(b, kGwHwndFirst), a);
  EXPECT_EQ(windows().GetWindow(a, kGwHwndLast), c);
  EXPECT_EQ(windows().GetWindow(b, kGwChild), grandchild);
  EXPECT_EQ(windows().GetParent(grandchild), b);
  EXPECT_EQ(windows().GetParent(parent), kNoWindow);
  EXPECT_EQ(windows().GetClassName(a), "ZorvContractChild");
}

TEST_P(WindowSystemContract, ChildWithTextIsTheFirstWhoseWholeTextItIs) {
  const Hwnd parent = Make("ZorvContractParent", "p");
  const Hwnd ok = Make("ZorvContractChild", "OK", parent);
  Make("ZorvContractChild", "OK longer", parent);
  const Hwnd deeper = Make("ZorvContractChild", "x", parent);
  Make("ZorvContractChild", "OK", deeper);  // a grandchild is not a child
  const Hwnd again = Make("ZorvContractChild", "OK", parent);
  EXPECT_EQ(windows().FindChildWithText(parent, "OK"), ok);
  EXPECT_EQ(windows().FindChildWithText(parent, "OK", ok), again);
  EXPECT_EQ(windows().FindChildWithText(parent, "OK", again), kNoWindow);
  EXPECT_EQ(windows().FindChildWithText(parent, "O"), kNoWindow);
  EXPECT_EQ(windows().FindChildWithText(parent, std::string(100, 'O')), kNoWindow);
  EXPECT_EQ(windows().FindChildWithText(kNoWindow, "OK"), kNoWindow);
}

// Labels in documents: every match of every child, in child order; a great-grandchild and
// a longer text are no match.
TEST_P(WindowSystemContract, GrandchildrenWithTextAreEveryMatchOfEveryChild) {
  const Hwnd parent = Make("ZorvContractParent", "p");
  const Hwnd first = Make("ZorvContractChild", "Forward", parent);
  const Hwnd label = Make("ZorvContractChild", "Forward", first);
  const Hwnd again = Make("ZorvContractChild", "Forward", first);
  Make("ZorvContractChild", "Forward", label);
  const Hwnd none = Make("ZorvContractChild", "none", parent);
  Make("ZorvContractChild", "Forward now", none);
  const Hwnd last = Make("ZorvContractChild", "last", parent);
  const Hwnd its = Make("ZorvContractChild", "Forward", last);
  EXPECT_EQ(windows().FindGrandchildrenWithText(parent, "Forward"),
            (std::vector<Grandchild>{{first, label}, {first, again}, {last, its}}));
  EXPECT_TRUE(windows().FindGrandchildrenWithText(parent, "Forwar").empty());
  EXPECT_TRUE(windows().FindGrandchildrenWithText(kNoWindow, "Forward").empty());
}

// Each child's text as GetWindowText copies it into that many bytes; grandchildren are not
// among them.
TEST_P(WindowSystemContract, ChildTextsAreReadAsGetWindowTextReadsThem) {
  const Hwnd parent = Make("ZorvContractParent", "p");
  const Hwnd welcome = Make("ZorvContractChild", "Welcome, ZorvBot!", parent);
  Make("ZorvContractChild", "deeper", welcome);
  const Hwnd empty = Make("ZorvContractChild", "", parent);
  const Hwnd short_one = Make("ZorvContractChild", "Hi", parent);
  EXPECT_EQ(windows().ReadChildTexts(parent, 9),
            (std::vector<ChildText>{{welcome, "Welcome,"}, {empty, ""}, {short_one, "Hi"}}));
  EXPECT_EQ(windows().ReadChildTexts(parent, 1),
            (std::vector<ChildText>{{welcome, ""}, {empty, ""}, {short_one, ""}}));
  EXPECT_TRUE(windows().ReadChildTexts(welcome, 9).size() == 1);
  EXPECT_TRUE(windows().ReadChildTexts(kNoWindow, 9).empty());
}

TEST_P(WindowSystemContract, TextCopiesAtMostOneLessThanTheBufferAndANul) {
  const Hwnd h = Make("ZorvContractText", "");
  windows().SendMessage(h, kWmSetText, 0, Str("Hello world"));
  EXPECT_EQ(windows().SendMessage(h, kWmGetTextLength, 0, 0), 11);
  EXPECT_EQ(Text(h, 100), "11:Hello world");
  EXPECT_EQ(Text(h, 6), "5:Hello");
  EXPECT_EQ(Text(h, 1), "0:");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(windows().SendMessage(h, kWmGetText, 3, reinterpret_cast<LParam>(buffer)), 2);
  EXPECT_EQ(std::string(buffer, 4), std::string("He\0x", 4));
  EXPECT_EQ(host().WindowCaption(h), "Hello world");
}

// A mail body or a list part runs to thousands of characters, in the code page's own
// bytes: read whole by both sides.
TEST_P(WindowSystemContract, TextsOfAnyLengthAreReadWhole) {
  const Hwnd h = Make("ZorvContractLongText", "");
  std::string text;
  for (int i = 0; text.size() < 30'000; ++i) text += "(" + std::to_string(i) + ") \x95 Elvis\r\n";
  windows().SendMessage(h, kWmSetText, 0, Str(text.c_str()));
  EXPECT_EQ(windows().SendMessage(h, kWmGetTextLength, 0, 0), static_cast<LResult>(text.size()));
  std::string buffer(text.size() + 1, '\0');
  EXPECT_EQ(windows().SendMessage(h, kWmGetText, buffer.size(), Str(buffer.data())),
            static_cast<LResult>(text.size()));
  EXPECT_EQ(buffer.c_str(), text);
  EXPECT_EQ(host().WindowCaption(h), text);
}

TEST_P(WindowSystemContract, ListMessagesAndTheirErrorValues) {
  const Hwnd parent = Make("ZorvContractDialog", "d");
  WindowDescription description;
  description.class_name = "ZorvContractList";
  description.parent = parent;
  const auto list = sim::ListBox::Create(host(), description, {"one", "three"});
  const Hwnd h = list->hwnd();
  EXPECT_EQ(windows().SendMessage(h, kLbInsertString, 1, Str("two")), 1);
  EXPECT_EQ(windows().SendMessage(h, kLbAddString, 0, Str("four")), 3);
  EXPECT_EQ(windows().SendMessage(h, kLbGetCount, 0, 0), 4);
  EXPECT_EQ(windows().SendMessage(h, kLbGetTextLen, 2, 0), 5);
  char buffer[32] = {};
  EXPECT_EQ(windows().SendMessage(h, kLbGetText, 1, reinterpret_cast<LParam>(buffer)), 3);
  EXPECT_STREQ(buffer, "two");
  EXPECT_EQ(windows().SendMessage(h, kLbGetText, 9, reinterpret_cast<LParam>(buffer)), kLbErr);
  EXPECT_EQ(windows().SendMessage(h, kLbGetTextLen, 9, 0), kLbErr);
  EXPECT_EQ(windows().SendMessage(h, kLbGetCurSel, 0, 0), kLbErr);
  EXPECT_EQ(windows().SendMessage(h, kLbSetCurSel, 2, 0), 2);
  EXPECT_EQ(windows().SendMessage(h, kLbGetCurSel, 0, 0), 2);
  EXPECT_EQ(windows().SendMessage(h, kLbDeleteString, 0, 0), 3);
  EXPECT_EQ(list->items(), (std::vector<std::string>{"two", "three", "four"}));
}

TEST_P(WindowSystemContract, MenuStringsTruncateAndSeparatorsAreEmpty) {
  const Hwnd frame = Make("ZorvContractMenuFrame", "m");
  const Hmenu bar = host().CreateMenu();
  const Hmenu file = host().CreateMenu();
  ASSERT_TRUE(host().AppendMenu(file, kMfString, 101, "&Open\tCtrl+O"));
  ASSERT_TRUE(host().AppendMenu(file, kMfSeparator, 0, ""));
  ASSERT_TRUE(host().AppendMenu(file, kMfString, 102, "E&xit"));
  ASSERT_TRUE(host().AppendMenu(bar, kMfPopup, file, "&File"));
  ASSERT_TRUE(host().SetMenu(frame, bar));

  const Hmenu menu = windows().GetMenu(frame);
  ASSERT_NE(menu, kNoMenu);
  EXPECT_EQ(windows().GetMenuItemCount(menu), 1);
  EXPECT_EQ(windows().GetMenuItemID(menu, 0), kNoMenuItemId);
  const Hmenu sub = windows().GetSubMenu(menu, 0);
  EXPECT_EQ(windows().GetMenuItemCount(sub), 3);
  EXPECT_EQ(windows().GetMenuItemID(sub, 2), 102u);
  EXPECT_EQ(windows().GetMenuItemID(sub, 7), kNoMenuItemId);
  EXPECT_EQ(windows().GetMenuItemCount(kNoMenu), -1);

  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(windows().GetMenuString(sub, 0, buffer, 32, kMfByPosition), 12);
  EXPECT_STREQ(buffer, "&Open\tCtrl+O");
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(windows().GetMenuString(sub, 0, buffer, 4, kMfByPosition), 3);
  EXPECT_EQ(std::string(buffer, 5), std::string("&Op\0#", 5));
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(windows().GetMenuString(sub, 102, buffer, 32, kMfByCommand), 5);
  EXPECT_STREQ(buffer, "E&xit");
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(windows().GetMenuString(sub, 1, buffer, 32, kMfByPosition), 0);
  EXPECT_EQ(buffer[0], '\0');
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(windows().GetMenuString(sub, 9, buffer, 32, kMfByPosition), 0);
  EXPECT_EQ(buffer[0], '#');
}

TEST_P(WindowSystemContract, MenuBarIsReadWholeAndItsSerialMovesWithItsItems) {
  const Hwnd frame = Make("ZorvContractMenuBarFrame", "m");
  EXPECT_TRUE(windows().ReadMenuBar(frame).menus.empty());
  EXPECT_TRUE(windows().ReadMenuBar(kNoWindow).menus.empty());
  const Hmenu bar = host().CreateMenu();
  const Hmenu file = host().CreateMenu();
  const Hmenu inner = host().CreateMenu();
  const std::string long_caption(300, 'L');
  ASSERT_TRUE(host().AppendMenu(file, kMfString, 101, "&Open\tCtrl+O"));
  ASSERT_TRUE(host().AppendMenu(file, kMfSeparator, 0, ""));
  ASSERT_TRUE(host().AppendMenu(file, kMfString, 102, long_caption));
  ASSERT_TRUE(host().AppendMenu(file, kMfPopup, inner, "&More"));
  ASSERT_TRUE(host().AppendMenu(bar, kMfPopup, file, "&File"));
  ASSERT_TRUE(host().AppendMenu(bar, kMfString, 103, "&Now!"));
  ASSERT_TRUE(host().SetMenu(frame, bar));

  const MenuBar read = windows().ReadMenuBar(frame);
  ASSERT_EQ(read.menus.size(), 2u);
  EXPECT_EQ(read.menus[0].caption, "&File");
  ASSERT_EQ(read.menus[0].items.size(), 4u);
  const std::vector<std::pair<std::string, unsigned>> items = {
      {"&Open\tCtrl+O", 101}, {"", 0}, {long_caption, 102}, {"&More", kNoMenuItemId}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(read.menus[0].items[i].caption, items[i].first) << i;
    EXPECT_EQ(read.menus[0].items[i].id, items[i].second) << i;
  }
  EXPECT_EQ(read.menus[1].caption, "&Now!");  // an entry with no pop-up
  EXPECT_TRUE(read.menus[1].items.empty());

  // The serial stays while nothing changes, and moves with a caption, an id or a place.
  EXPECT_EQ(windows().MenuSerial(frame), read.serial);
  EXPECT_EQ(windows().MenuSerial(frame), read.serial);
  ASSERT_TRUE(host().RemoveMenu(file, 0, kMfByPosition));
  ASSERT_TRUE(host().InsertMenu(file, 0, kMfString, 101, "&Open..."));
  const std::uint64_t renamed = windows().MenuSerial(frame);
  EXPECT_NE(renamed, read.serial);
  EXPECT_EQ(windows().ReadMenuBar(frame).menus[0].items[0].caption, "&Open...");
  ASSERT_TRUE(host().AppendMenu(file, kMfString, 105, "Last"));
  EXPECT_NE(windows().MenuSerial(frame), renamed);
}

TEST_P(WindowSystemContract, DestroyedHandlesNameNothingAndAreNotReused) {
  const Hwnd parent = Make("ZorvContractGone", "p");
  const Hwnd child = Make("ZorvContractGone", "c", parent);
  ASSERT_TRUE(host().DestroyWindow(child));
  EXPECT_FALSE(windows().IsWindow(child));
  EXPECT_EQ(windows().SendMessage(child, kWmGetTextLength, 0, 0), 0);
  EXPECT_EQ(Text(child, 10), "0:");  // and the buffer untouched
  EXPECT_EQ(windows().GetClassName(child), "");
  EXPECT_EQ(windows().GetParent(child), kNoWindow);
  EXPECT_FALSE(host().DestroyWindow(child));
  const Hwnd again = Make("ZorvContractGone", "c2", parent);
  EXPECT_NE(again, child);
  EXPECT_FALSE(windows().IsWindow(child));
  // Handle 0 names no window anywhere.
  EXPECT_EQ(windows().SendMessage(kNoWindow, kWmGetTextLength, 0, 0), 0);
  EXPECT_EQ(windows().GetWindow(kNoWindow, kGwChild), kNoWindow);
  EXPECT_EQ(windows().GetMenu(kNoWindow), kNoMenu);
  EXPECT_FALSE(windows().IsWindowVisible(kNoWindow));
}

TEST_P(WindowSystemContract, AWindowBelongsToTheProcessThatMadeIt) {
  const ProcessId process = host().BeginProcess();
  WindowDescription description;
  description.class_name = "ZorvContractOwned";
  description.caption = "frame";
  description.process = process;
  const Hwnd frame = host().CreateWindow(description);
  ASSERT_NE(frame, kNoWindow);
  made_.push_back(frame);
  const Hwnd child = Make("ZorvContractOwned", "child", frame);
  EXPECT_NE(process, kNoProcess);
  EXPECT_EQ(windows().GetWindowProcessId(frame), process);
  EXPECT_EQ(windows().GetWindowProcessId(child), process);
  EXPECT_EQ(windows().GetWindowProcessId(kNoWindow), kNoProcess);
  ASSERT_TRUE(host().DestroyWindow(child));
  EXPECT_EQ(windows().GetWindowProcessId(child), kNoProcess);
}

TEST_P(WindowSystemContract, DestroyingReachesEveryDescendant) {
  std::vector<std::string> destroyed;
  auto recorder = [&](const std::string& name) {
    return [&destroyed, name, this](Hwnd w, Msg m, WParam wp, LParam lp) -> LResult {
      if (m == kWmDestroy) destroyed.push_back(name);
      return host().DefWindowProc(w, m, wp, lp);
    };
  };
  const Hwnd top = Make("ZorvContractTree", "top", kNoWindow, recorder("top"));
  const Hwnd kid = Make("ZorvContractTree", "kid", top, recorder("kid"));
  Make("ZorvContractTree", "grandkid", kid, recorder("grandkid"));
  made_.clear();
  ASSERT_TRUE(host().DestroyWindow(top));
  EXPECT_FALSE(windows().IsWindow(kid));
  // The 16-bit platform's order is children first; user32 tells the parent first.
  if (backend_->parent_destroyed_first()) {
    EXPECT_THAT(destroyed, ::testing::ElementsAre("top", "kid", "grandkid"));
  } else {
    EXPECT_THAT(destroyed, ::testing::ElementsAre("grandkid", "kid", "top"));
  }
}

TEST_P(WindowSystemContract, HookSeesEachSelectedMessageWithItsTextBeforeTheWindow) {
  const Hwnd view = Make("ZorvContractView", "");
  std::vector<std::string> seen;
  const HookId hook = windows().SetMessageHook(
      view, {kWmSetText}, [&](Hwnd w, Msg m, WParam, LParam text) {
        EXPECT_EQ(m, kWmSetText);
        // The window has not taken the text yet.
        seen.push_back(agGetStringFromLPSTR(text) + "|" + host().WindowCaption(w));
      });
  ASSERT_NE(hook, 0u);
  for (const char* line : {"\r\nAlice:\tone", "\r\nBob:\ttwo", "\r\nAlice:\tthree"}) {
    windows().SendMessage(view, kWmSetText, 0, Str(line));
  }
  windows().SendMessage(view, kWmGetTextLength, 0, 0);
  EXPECT_THAT(seen, ::testing::ElementsAre("\r\nAlice:\tone|", "\r\nBob:\ttwo|\r\nAlice:\tone",
                                           "\r\nAlice:\tthree|\r\nBob:\ttwo"));
  windows().RemoveMessageHook(hook);
  windows().SendMessage(view, kWmSetText, 0, Str("after"));
  EXPECT_EQ(seen.size(), 3u);
  windows().RemoveMessageHook(hook);  // an unknown id does nothing
  EXPECT_EQ(windows().SetMessageHook(kNoWindow, {}, [](Hwnd, Msg, WParam, LParam) {}), 0u);
}

TEST_P(WindowSystemContract, PostedMessagesArriveAtTheNextYieldWithCopiedText) {
  const Hwnd h = Make("ZorvContractPost", "before");
  {
    std::string text = "posted";
    EXPECT_TRUE(windows().PostMessage(h, kWmSetText, 0, reinterpret_cast<LParam>(text.c_str())));
    text = "changed";
  }
  EXPECT_EQ(host().WindowCaption(h), "before");
  backend_->loop().Yield();
  EXPECT_EQ(host().WindowCaption(h), "posted");
}

}  // namespace zorv::contract
