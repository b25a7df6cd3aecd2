#include "sim/sim_window_system.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "platform/settings.h"

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

LParam Text(const char* s) { return reinterpret_cast<LParam>(s); }
LParam Buffer(char* b) { return reinterpret_cast<LParam>(b); }

class SimWindowSystemTest : public ::testing::Test {
 protected:
  Hwnd Make(const std::string& class_name, const std::string& caption, Hwnd parent = kNoWindow,
            WindowProc proc = {}) {
    WindowDescription description;
    description.class_name = class_name;
    description.caption = caption;
    description.parent = parent;
    description.proc = std::move(proc);
    const Hwnd h = windows_.CreateWindow(description);
    EXPECT_NE(h, kNoWindow) << windows_.DumpTree();
    return h;
  }

  // The whole text, read the way the robot reads it.
  std::string ReadText(Hwnd h) {
    const auto n = windows_.SendMessage(h, kWmGetTextLength, 0, 0);
    std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
    const auto got = windows_.SendMessage(h, kWmGetText, buffer.size(), Buffer(buffer.data()));
    buffer.resize(static_cast<std::size_t>(got));
    return buffer;
  }

  // Depth first from `parent`'s first child, through GetWindow only.
  std::vector<std::string> WalkCaptions(Hwnd parent) {
    std::vector<std::string> out;
    for (Hwnd h = windows_.GetWindow(parent, kGwChild); h != kNoWindow;
         h = windows_.GetWindow(h, kGwHwndNext)) {
      out.push_back(windows_.WindowCaption(h));
      for (const std::string& below : WalkCaptions(h)) out.push_back(below);
    }
    return out;
  }

  // A window already destroyed.
  Hwnd Stale() {
    const Hwnd h = Make("Gone", "gone");
    windows_.DestroyWindow(h);
    return h;
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  SimWindowSystem windows_{loop_};
};

// ---- The tree's serial ------------------------------------------------------------------

TEST_F(SimWindowSystemTest, TreeSerialMovesWithTheTreeAndCaptionsOnly) {
  const Hwnd frame = Make("Frame", "frame");
  const Hwnd child = Make("Child", "child", frame);
  const Hwnd other = Make("Other", "other");
  struct Step {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  const std::vector<Step> steps = {
      {"a window made", [&] { Make("New", "new", frame); }, true},
      {"a caption set", [&] { windows_.SendMessage(child, kWmSetText, 0, Text("renamed")); }, true},
      {"a caption read", [&] { ReadText(child); }, false},
      {"a walk", [&] { WalkCaptions(frame); }, false},
      {"a window found", [&] { windows_.FindWindow("Frame", std::nullopt); }, false},
      {"a window brought to the top",
       [&] { windows_.SetWindowPos(frame, kHwndTopmost, 0, 0, 0, 0, 0); }, true},
      {"a window destroyed", [&] { windows_.DestroyWindow(other); }, true},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = windows_.TreeSerial();
    step.act();
    EXPECT_EQ(windows_.TreeSerial() != before, step.moves) << step.what;
  }
}

// ---- Tree order -----------------------------------------------------------------------

TEST_F(SimWindowSystemTest, ChildrenKeepCreationOrderAndNewTopLevelWindowsGoFirst) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd a = Make("Child", "a", frame);
  const Hwnd b = Make("Child", "b", frame);
  const Hwnd c = Make("Child", "c", frame);
  const Hwnd dialog = Make("#32770", "America Online");

  EXPECT_THAT(windows_.Children(frame), ElementsAre(a, b, c));
  EXPECT_THAT(windows_.TopLevelWindows(), ElementsAre(dialog, frame));

  EXPECT_EQ(windows_.GetWindow(frame, kGwChild), a);
  EXPECT_EQ(windows_.GetNextWindow(a, kGwHwndNext), b);
  EXPECT_EQ(windows_.GetWindow(b, kGwHwndNext), c);
  EXPECT_EQ(windows_.GetWindow(c, kGwHwndNext), kNoWindow);
  EXPECT_EQ(windows_.GetWindow(c, kGwHwndPrev), b);
  EXPECT_EQ(windows_.GetWindow(a, kGwHwndPrev), kNoWindow);
  EXPECT_EQ(windows_.GetWindow(b, kGwHwndFirst), a);
  EXPECT_EQ(windows_.GetWindow(b, kGwHwndLast), c);
  EXPECT_EQ(windows_.GetWindow(a, kGwChild), kNoWindow);

  EXPECT_EQ(windows_.GetWindow(dialog, kGwHwndNext), frame);
  EXPECT_EQ(windows_.GetWindow(frame, kGwHwndFirst), dialog);
  EXPECT_EQ(windows_.GetParent(b), frame);
  EXPECT_EQ(windows_.GetParent(frame), kNoWindow);
}

TEST_F(SimWindowSystemTest, WalkIsDepthFirstInChildOrder) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd mdi = Make("MDIClient", "mdi", frame);
  const Hwnd room = Make("AOL Child", "room", mdi);
  Make("_AOL_View", "view", room);
  const Hwnd edit = Make("_AOL_Edit", "edit", room);
  Make("_AOL_Button", "send", room);
  Make("_AOL_Listbox", "members", room);
  const Hwnd welcome = Make("AOL Child", "welcome", mdi);
  Make("RICHCNTL", "rich", welcome);
  Make("_AOL_Button", "toolbar", frame);

  EXPECT_THAT(WalkCaptions(frame), ElementsAre("mdi", "room", "view", "edit", "send", "members",
                                               "welcome", "rich", "toolbar"));
  EXPECT_EQ(windows_.WindowCaption(windows_.GetWindow(edit, kGwHwndNext)), "send");

  // A closed window leaves the walk; a window made later goes after its last sibling.
  windows_.DestroyWindow(edit);
  Make("_AOL_Edit", "edit 2", room);
  EXPECT_THAT(WalkCaptions(frame), ElementsAre("mdi", "room", "view", "send", "members", "edit 2",
                                               "welcome", "rich", "toolbar"));
}

TEST_F(SimWindowSystemTest, RelationsOfZeroStaleAndUnknownYieldZero) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  Make("Child", "a", frame);
  const Hwnd stale = Stale();
  for (unsigned relation : {kGwHwndFirst, kGwHwndLast, kGwHwndNext, kGwHwndPrev, kGwChild}) {
    SCOPED_TRACE(relation);
    EXPECT_EQ(windows_.GetWindow(kNoWindow, relation), kNoWindow);
    EXPECT_EQ(windows_.GetWindow(stale, relation), kNoWindow);
  }
  EXPECT_EQ(windows_.GetWindow(frame, 4), kNoWindow);  // GW_OWNER: no owners here
  EXPECT_EQ(windows_.GetWindow(frame, 99), kNoWindow);
  EXPECT_EQ(windows_.GetParent(stale), kNoWindow);
  EXPECT_EQ(windows_.GetParent(kNoWindow), kNoWindow);
  EXPECT_FALSE(windows_.IsWindow(stale));
  EXPECT_FALSE(windows_.IsWindow(kNoWindow));
  EXPECT_EQ(windows_.GetClassName(stale), "");
  EXPECT_EQ(windows_.WindowCaption(stale), "");
  EXPECT_TRUE(windows_.Children(stale).empty());
}

TEST_F(SimWindowSystemTest, CreateUnderAMissingParentFails) {
  EXPECT_EQ(windows_.CreateWindow({"Child", "orphan", Stale(), {}, true}), kNoWindow);
  EXPECT_EQ(windows_.window_count(), 0u);
}

// ---- FindWindow -----------------------------------------------------------------------

struct FindCase {
  const char* name;
  std::optional<std::string_view> class_name;
  std::optional<std::string_view> caption;
  const char* expected;  // caption of the window found, or nullptr for none
};

TEST_F(SimWindowSystemTest, FindWindowMatchesWholeNamesWithoutRegardToCase) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  Make("AOL Child", "Inside the frame", frame);
  Make("Caf\xE9", "\xC0 la carte \x9A");  // "Café", "À la carte š"
  Make("#32770", "America Online dialog");

  const FindCase cases[] = {
      {"class only", "AOL Frame25", std::nullopt, "America Online"},
      {"class lower case", "aol frame25", std::nullopt, "America Online"},
      {"both, other case", "AOL FRAME25", "america online", "America Online"},
      {"caption only", std::nullopt, "AMERICA ONLINE", "America Online"},
      {"nothing given: first top-level", std::nullopt, std::nullopt, "America Online dialog"},
      {"class prefix is not a match", "AOL Frame", std::nullopt, nullptr},
      {"caption prefix is not a match", "#32770", "America Online", nullptr},
      {"wrong caption", "AOL Frame25", "Other", nullptr},
      {"children are not searched", "AOL Child", std::nullopt, nullptr},
      {"code page 1252 folding", "CAF\xC9", "\xE0 LA CARTE \x8A", "\xC0 la carte \x9A"},
      {"empty class", "", std::nullopt, nullptr},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Hwnd found = windows_.FindWindow(c.class_name, c.caption);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, kNoWindow);
    } else {
      ASSERT_NE(found, kNoWindow);
      EXPECT_EQ(windows_.WindowCaption(found), c.expected);
      EXPECT_EQ(windows_.GetParent(found), kNoWindow);
    }
  }
}

TEST_F(SimWindowSystemTest, FindWindowReturnsTheFirstInOrder) {
  const Hwnd older = Make("#32770", "America Online");
  const Hwnd newer = Make("#32770", "America Online");
  EXPECT_EQ(windows_.FindWindow("#32770", "America Online"), newer);
  windows_.DestroyWindow(newer);
  EXPECT_EQ(windows_.FindWindow("#32770", "America Online"), older);
  windows_.DestroyWindow(older);
  EXPECT_EQ(windows_.FindWindow("#32770", std::nullopt), kNoWindow);
}

// ---- Text -----------------------------------------------------------------------------

struct GetTextCase {
  WParam size;
  LResult copied;
  const char* text;  // the buffer up to its NUL; nullptr: untouched
};

TEST_F(SimWindowSystemTest, GetTextCopiesAtMostSizeMinusOneAndANul) {
  const Hwnd welcome = Make("AOL Child", "Welcome, Jane Doe!");  // 18 bytes
  const GetTextCase cases[] = {
      {0, 0, nullptr},
      {1, 0, ""},
      {2, 1, "W"},
      {18, 17, "Welcome, Jane Doe"},  // the robot's way of dropping the "!"
      {19, 18, "Welcome, Jane Doe!"},
      {100, 18, "Welcome, Jane Doe!"},
  };
  for (const GetTextCase& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[128];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(windows_.SendMessage(welcome, kWmGetText, c.size, Buffer(buffer)), c.copied);
    if (c.text == nullptr) {
      EXPECT_EQ(buffer[0], 'x');
    } else {
      EXPECT_STREQ(buffer, c.text);
      EXPECT_EQ(buffer[c.copied + 1], 'x') << "wrote past the NUL";
    }
  }
  EXPECT_EQ(windows_.SendMessage(welcome, kWmGetTextLength, 0, 0), 18);
}

TEST_F(SimWindowSystemTest, SetTextStoresTheCaption) {
  const Hwnd edit = Make("_AOL_Edit", "old");
  EXPECT_EQ(windows_.SendMessage(edit, kWmSetText, 0, Text("new \x95 text")), 1);
  EXPECT_EQ(ReadText(edit), "new \x95 text");
  EXPECT_EQ(windows_.WindowCaption(edit), "new \x95 text");
  EXPECT_EQ(windows_.SendMessage(edit, kWmSetText, 0, 0), 1);
  EXPECT_EQ(ReadText(edit), "");
  EXPECT_EQ(windows_.SendMessage(edit, kWmGetTextLength, 0, 0), 0);
}

TEST_F(SimWindowSystemTest, GetWindowTextAsksTheProcedure) {
  const Hwnd custom = Make("Custom", "stored", kNoWindow,
                           [this](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
                             if (m == kWmGetText) {
                               std::strcpy(reinterpret_cast<char*>(l), "answered");
                               return 8;
                             }
                             return windows_.DefWindowProc(h, m, w, l);
                           });
  char buffer[32];
  EXPECT_EQ(windows_.GetWindowText(custom, buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "answered");
  EXPECT_EQ(windows_.WindowCaption(custom), "stored");

  const Hwnd plain = Make("Plain", "Subject:");
  EXPECT_EQ(windows_.GetWindowText(plain, buffer, 5), 4);
  EXPECT_STREQ(buffer, "Subj");
}

// A window whose procedure leaves its text to the default is answered from its caption;
// one whose procedure or hook might answer is asked, in reads and in searches alike.
TEST_F(SimWindowSystemTest, TextReadsAskWhoeverMayAnswer) {
  const Hwnd parent = Make("Parent", "");
  int asked = 0;
  const auto answering = [this, &asked](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
    if (m != kWmGetText) return windows_.DefWindowProc(h, m, w, l);
    ++asked;
    return static_cast<LResult>(std::strlen(std::strncpy(reinterpret_cast<char*>(l), "OK", w)));
  };
  const auto make = [&](const char* caption, bool default_text) {
    WindowDescription description;
    description.class_name = "Child";
    description.caption = caption;
    description.parent = parent;
    description.proc = answering;
    description.default_text = default_text;
    return windows_.CreateWindow(description);
  };
  const Hwnd promised = make("Cancel", true);  // a promise the procedure breaks: not asked
  const Hwnd custom = make("Cancel", false);
  EXPECT_EQ(windows_.FindChildWithText(parent, "OK"), custom);
  EXPECT_EQ(asked, 1);
  char buffer[16];
  EXPECT_EQ(windows_.GetWindowText(promised, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "Cancel");
  EXPECT_EQ(asked, 1);

  std::vector<Msg> seen;
  windows_.SetMessageHook(promised, {kWmGetTextLength, kWmGetText},
                          [&seen](Hwnd, Msg m, WParam, LParam) { seen.push_back(m); });
  EXPECT_EQ(windows_.FindChildWithText(parent, "OK"), promised);
  EXPECT_EQ(windows_.SendMessage(promised, kWmGetTextLength, 0, 0), 6);
  EXPECT_THAT(seen, ElementsAre(kWmGetText, kWmGetTextLength));
  EXPECT_EQ(asked, 2);
}

TEST_F(SimWindowSystemTest, MessagesToZeroOrStaleWindowsDoNothing) {
  const Hwnd stale = Stale();
  char buffer[8] = "keep";
  for (Hwnd h : {kNoWindow, stale}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(windows_.SendMessage(h, kWmSetText, 0, Text("x")), 0);
    EXPECT_EQ(windows_.SendMessage(h, kWmGetText, sizeof buffer, Buffer(buffer)), 0);
    EXPECT_EQ(windows_.GetWindowText(h, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(windows_.SendMessage(h, kWmGetTextLength, 0, 0), 0);
    EXPECT_EQ(windows_.DefWindowProc(h, kWmGetTextLength, 0, 0), 0);
    EXPECT_FALSE(windows_.PostMessage(h, kWmClose, 0, 0));
    EXPECT_FALSE(windows_.DestroyWindow(h));
    EXPECT_FALSE(windows_.ShowWindow(h, kSwShow));
    EXPECT_FALSE(windows_.IsWindowVisible(h));
    EXPECT_FALSE(windows_.SetWindowPos(h, kHwndTopmost, 0, 0, 0, 0, kSwpShowWindow));
    EXPECT_EQ(windows_.SetFocus(h), kNoWindow);
    EXPECT_EQ(windows_.GetMenu(h), kNoMenu);
    EXPECT_EQ(windows_.SetMessageHook(h, {kWmSetText}, [](Hwnd, Msg, WParam, LParam) {}), 0u);
  }
  windows_.ReleaseCapture();
}

// ---- Stale handles ----------------------------------------------------------------------

TEST_F(SimWindowSystemTest, ClosedWindowsHandleNamesNothingUntilTheSpaceIsUsedUp) {
  const Hwnd mail = Make("AOL Child", "Mail");
  windows_.PostMessage(mail, kWmSetText, 0, Text("meant for the closed window"));
  EXPECT_EQ(windows_.SendMessage(mail, kWmClose, 0, 0), 0);
  ASSERT_FALSE(windows_.IsWindow(mail));

  // Every other value is handed out once before the closed one comes back.
  std::vector<bool> seen(0x10000, false);
  seen[mail] = true;
  for (int i = 1; i < 0xFFFF; ++i) {
    const Hwnd h = windows_.CreateWindow({"AOL Child", "Other", kNoWindow, {}, true});
    ASSERT_NE(h, kNoWindow);
    ASSERT_FALSE(seen[h]) << "handle " << h << " given out twice, at window " << i;
    seen[h] = true;
    ASSERT_FALSE(windows_.IsWindow(mail));
    ASSERT_EQ(windows_.WindowCaption(mail), "");
    windows_.DestroyWindow(h);
  }
  EXPECT_EQ(windows_.CreateWindow({"AOL Child", "Reused", kNoWindow, {}, true}), mail);
  // What was posted to the closed window does not reach the new one.
  loop_.Yield();
  EXPECT_EQ(windows_.WindowCaption(mail), "Reused");
}

// ---- Hooks -----------------------------------------------------------------------------

class SimWindowSystemHookTest : public SimWindowSystemTest {
 protected:
  void SetUp() override {
    view_ = Make("_AOL_View", "", kNoWindow, [this](Hwnd h, Msg m, WParam w, LParam l) {
      if (m == kWmSetText) log_.push_back("proc " + std::string(reinterpret_cast<char*>(l)));
      return windows_.DefWindowProc(h, m, w, l);
    });
  }
  HookId Hook(const std::string& name, std::vector<Msg> messages = {kWmSetText}) {
    return windows_.SetMessageHook(view_, std::move(messages),
                                   [this, name](Hwnd, Msg m, WParam, LParam l) {
                                     if (m != kWmSetText) return;
                                     // The caption is not yet the new text.
                                     log_.push_back(name + " " + agGetStringFromLPSTR(l) +
                                                    " over '" + windows_.WindowCaption(view_) +
                                                    "'");
                                   });
  }

  Hwnd view_ = kNoWindow;
  std::vector<std::string> log_;
};

TEST_F(SimWindowSystemHookTest, HooksSeeMessagesBeforeTheProcedureInTheOrderSet) {
  Hook("first");
  Hook("second");
  Hook("other message", {kWmClose});
  const Hwnd other = Make("_AOL_View", "");
  windows_.SetMessageHook(other, {kWmSetText},
                          [this](Hwnd, Msg, WParam, LParam) { log_.push_back("wrong window"); });

  windows_.SendMessage(view_, kWmSetText, 0, Text("\r\nAlice:\thi"));
  EXPECT_THAT(log_, ElementsAre("first \r\nAlice:\thi over ''", "second \r\nAlice:\thi over ''",
                                "proc \r\nAlice:\thi"));
  EXPECT_EQ(windows_.WindowCaption(view_), "\r\nAlice:\thi");
}

TEST_F(SimWindowSystemHookTest, EmptyMessageListSeesEveryMessage) {
  std::vector<Msg> seen;
  windows_.SetMessageHook(view_, {}, [&seen](Hwnd, Msg m, WParam, LParam) { seen.push_back(m); });
  windows_.SendMessage(view_, kWmGetTextLength, 0, 0);
  windows_.SendMessage(view_, kWmCommand, 5, 0);
  EXPECT_THAT(seen, ElementsAre(kWmGetTextLength, kWmCommand));
}

TEST_F(SimWindowSystemHookTest, RemovedHooksSeeNothing) {
  const HookId first = Hook("first");
  const HookId second = Hook("second");
  windows_.RemoveMessageHook(first);
  windows_.RemoveMessageHook(first);
  windows_.RemoveMessageHook(0);
  windows_.RemoveMessageHook(12345);
  windows_.SendMessage(view_, kWmSetText, 0, Text("a"));
  windows_.RemoveMessageHook(second);
  windows_.SendMessage(view_, kWmSetText, 0, Text("b"));
  EXPECT_THAT(log_, ElementsAre("second a over ''", "proc a", "proc b"));
}

TEST_F(SimWindowSystemHookTest, HookRemovingALaterHookStopsIt) {
  HookId second = 0;
  windows_.SetMessageHook(view_, {kWmSetText}, [&](Hwnd, Msg, WParam, LParam) {
    log_.push_back("remover");
    windows_.RemoveMessageHook(second);
  });
  second = Hook("second");
  windows_.SendMessage(view_, kWmSetText, 0, Text("a"));
  EXPECT_THAT(log_, ElementsAre("remover", "proc a"));
}

TEST_F(SimWindowSystemHookTest, HookDestroyingTheWindowStopsDelivery) {
  windows_.SetMessageHook(view_, {kWmSetText},
                          [this](Hwnd h, Msg, WParam, LParam) { windows_.DestroyWindow(h); });
  Hook("after");
  EXPECT_EQ(windows_.SendMessage(view_, kWmSetText, 0, Text("a")), 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(windows_.IsWindow(view_));
}

TEST_F(SimWindowSystemHookTest, HooksGoWithTheirWindow) {
  const HookId hook = Hook("hook");
  windows_.DestroyWindow(view_);
  windows_.RemoveMessageHook(hook);  // already gone: nothing happens
  // A hook set on a new window is its own.
  view_ = Make("_AOL_View", "");
  Hook("new");
  windows_.SendMessage(view_, kWmSetText, 0, Text("x"));
  EXPECT_THAT(log_, ElementsAre("new x over ''"));
}

// ---- Destruction and re-entry ----------------------------------------------------------

TEST_F(SimWindowSystemTest, DestroySendsWmDestroyToChildrenFirst) {
  std::vector<std::string> log;
  Hwnd parent = kNoWindow;
  const auto recorder = [&](const std::string& name) {
    return [&, name](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
      if (m == kWmDestroy) {
        // Everything still stands while WM_DESTROY runs.
        log.push_back(name + (windows_.IsWindow(parent) ? " (parent there)" : " (parent gone)"));
      }
      return windows_.DefWindowProc(h, m, w, l);
    };
  };
  parent = Make("P", "p", kNoWindow, recorder("p"));
  const Hwnd a = Make("A", "a", parent, recorder("a"));
  const Hwnd a1 = Make("A1", "a1", a, recorder("a1"));
  const Hwnd b = Make("B", "b", parent, recorder("b"));
  const Hwnd bystander = Make("Other", "other");
  windows_.SetFocus(a1);

  EXPECT_TRUE(windows_.DestroyWindow(parent));
  EXPECT_THAT(log, ElementsAre("a1 (parent there)", "a (parent there)", "b (parent there)",
                               "p (parent there)"));
  for (Hwnd h : {parent, a, a1, b}) EXPECT_FALSE(windows_.IsWindow(h));
  EXPECT_EQ(windows_.GetFocus(), kNoWindow);
  EXPECT_THAT(windows_.TopLevelWindows(), ElementsAre(bystander));
  EXPECT_EQ(windows_.window_count(), 1u);
}

TEST_F(SimWindowSystemTest, ProcedureDestroyingItsOwnWindowDuringSendMessage) {
  auto state = std::make_shared<std::string>("captured");
  int destroys = 0;
  const Hwnd self = Make("Self", "self", kNoWindow,
                         [this, state, &destroys](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
                           if (m == kWmDestroy) ++destroys;
                           if (m != kWmCommand) return windows_.DefWindowProc(h, m, w, l);
                           EXPECT_TRUE(windows_.DestroyWindow(h));
                           EXPECT_FALSE(windows_.DestroyWindow(h));
                           // The procedure and what it holds live until it returns.
                           *state += " still here";
                           return windows_.SendMessage(h, kWmGetTextLength, 0, 0) + 42;
                         });
  const Hwnd child = Make("Child", "child", self);
  const std::weak_ptr<std::string> watch = state;
  state.reset();

  EXPECT_EQ(windows_.SendMessage(self, kWmCommand, 1, 0), 42);
  EXPECT_EQ(destroys, 1);
  EXPECT_FALSE(windows_.IsWindow(self));
  EXPECT_FALSE(windows_.IsWindow(child));
  EXPECT_TRUE(watch.expired()) << "the procedure was kept after its window";
}

TEST_F(SimWindowSystemTest, CloseDestroysUnlessTheProcedureDeclines) {
  const Hwnd plain = Make("Plain", "plain");
  const Hwnd busy = Make("Busy", "busy", kNoWindow, [this](Hwnd h, Msg m, WParam w, LParam l) {
    if (m == kWmClose) return LResult{0};  // busy sending: ignores the close
    return windows_.DefWindowProc(h, m, w, l);
  });
  windows_.SendMessage(plain, kWmClose, 0, 0);
  windows_.SendMessage(busy, kWmClose, 0, 0);
  EXPECT_FALSE(windows_.IsWindow(plain));
  EXPECT_TRUE(windows_.IsWindow(busy));
}

TEST_F(SimWindowSystemTest, WmDestroyHandlersCannotResurrectOrReDestroy) {
  Hwnd parent = kNoWindow;
  Hwnd made_during = kNoWindow;
  Hwnd top_during = kNoWindow;
  std::vector<bool> results;
  parent = Make("P", "p");
  Make("C", "c", parent, [&](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
    if (m == kWmDestroy) {
      results.push_back(windows_.DestroyWindow(parent));
      results.push_back(windows_.DestroyWindow(h));
      made_during = windows_.CreateWindow({"Late", "late", parent, {}, true});
      top_during = windows_.CreateWindow({"Top", "survivor", kNoWindow, {}, true});
    }
    return windows_.DefWindowProc(h, m, w, l);
  });

  EXPECT_TRUE(windows_.DestroyWindow(parent));
  EXPECT_THAT(results, ElementsAre(false, false));
  EXPECT_EQ(made_during, kNoWindow);
  EXPECT_TRUE(windows_.IsWindow(top_during));
  EXPECT_THAT(windows_.TopLevelWindows(), ElementsAre(top_during));
}

TEST_F(SimWindowSystemTest, ChildDestroyingItsParentFromWmDestroy) {
  std::vector<std::string> log;
  const auto recorder = [&](const std::string& name, Hwnd* destroy) {
    return [&, name, destroy](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
      if (m == kWmDestroy) {
        log.push_back(name);
        if (destroy) windows_.DestroyWindow(*destroy);
      }
      return windows_.DefWindowProc(h, m, w, l);
    };
  };
  Hwnd parent = Make("P", "p", kNoWindow, recorder("p", nullptr));
  const Hwnd child = Make("C", "c", parent, recorder("c", &parent));
  const Hwnd sibling = Make("S", "s", parent, recorder("s", nullptr));

  EXPECT_TRUE(windows_.DestroyWindow(child));
  EXPECT_THAT(log, ElementsAre("c", "s", "p"));
  for (Hwnd h : {parent, child, sibling}) EXPECT_FALSE(windows_.IsWindow(h));
  EXPECT_EQ(windows_.window_count(), 0u) << windows_.DumpTree();
}

TEST_F(SimWindowSystemTest, ProcedureRunningTheLoopWhileItsWindowIsDestroyed) {
  Hwnd waiting = kNoWindow;
  waiting = Make("Wait", "wait", kNoWindow, [&](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
    if (m != kWmCommand) return windows_.DefWindowProc(h, m, w, l);
    loop_.PostTask(std::chrono::milliseconds(100), [&] { windows_.DestroyWindow(waiting); });
    loop_.Pause(std::chrono::seconds(1));
    // Looked up again: the window is gone, and every call on it does nothing.
    EXPECT_EQ(windows_.SendMessage(h, kWmSetText, 0, Text("late")), 0);
    return 5;
  });
  EXPECT_EQ(windows_.SendMessage(waiting, kWmCommand, 0, 0), 5);
  EXPECT_FALSE(windows_.IsWindow(waiting));
}

TEST_F(SimWindowSystemTest, CreateSendsWmCreateAndMinusOneRefuses) {
  std::vector<std::string> log;
  const Hwnd made = Make("Ok", "ok", kNoWindow, [&](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
    if (m == kWmCreate) log.push_back("create " + windows_.GetClassName(h));
    return windows_.DefWindowProc(h, m, w, l);
  });
  EXPECT_TRUE(windows_.IsWindow(made));
  const Hwnd refused = windows_.CreateWindow(
      {"No", "no", kNoWindow,
       [&](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
         if (m == kWmCreate) return -1;
         if (m == kWmDestroy) log.push_back("destroy refused");
         return windows_.DefWindowProc(h, m, w, l);
       },
       true});
  EXPECT_EQ(refused, kNoWindow);
  EXPECT_THAT(log, ElementsAre("create Ok", "destroy refused"));
  EXPECT_EQ(windows_.window_count(), 1u);
}

// ---- PostMessage ------------------------------------------------------------------------

TEST_F(SimWindowSystemTest, PostMessageCopiesTheTextAndDeliversAtTheNextYield) {
  const Hwnd view = Make("_AOL_View", "before");
  char line[] = "\r\nBob:\tsend list";
  EXPECT_TRUE(windows_.PostMessage(view, kWmSetText, 0, Buffer(line)));
  std::strcpy(line, "overwritten");
  EXPECT_EQ(windows_.WindowCaption(view), "before");
  loop_.Yield();
  EXPECT_EQ(windows_.WindowCaption(view), "\r\nBob:\tsend list");

  EXPECT_TRUE(windows_.PostMessage(view, kWmSetText, 0, 0));
  loop_.Yield();
  EXPECT_EQ(windows_.WindowCaption(view), "");
}

TEST_F(SimWindowSystemTest, PostedMessagesInOrderAndNotToAWindowGoneByThen) {
  std::vector<WParam> got;
  const auto proc = [&](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
    if (m == kWmCommand) got.push_back(w);
    return windows_.DefWindowProc(h, m, w, l);
  };
  const Hwnd kept = Make("Kept", "kept", kNoWindow, proc);
  const Hwnd gone = Make("Gone", "gone", kNoWindow, proc);
  windows_.PostMessage(kept, kWmCommand, 1, 0);
  windows_.PostMessage(gone, kWmCommand, 2, 0);
  windows_.PostMessage(kept, kWmCommand, 3, 0);
  windows_.PostMessage(gone, kWmClose, 0, 0);
  windows_.DestroyWindow(gone);
  loop_.Yield();
  EXPECT_THAT(got, ElementsAre(1, 3));
  EXPECT_TRUE(windows_.IsWindow(kept));
}

TEST(SimWindowSystemLifetime, PostedMessagesOutlivingTheSystemDoNothing) {
  Settings settings;
  EventLoop loop(ClockKind::kVirtual, settings);
  auto windows = std::make_unique<SimWindowSystem>(loop);
  int calls = 0;
  const Hwnd h = windows->CreateWindow(
      {"C", "c", kNoWindow, [&calls](Hwnd, Msg, WParam, LParam) -> LResult { return ++calls; },
       true});
  calls = 0;
  windows->PostMessage(h, kWmCommand, 0, 0);
  windows.reset();
  loop.Yield();
  EXPECT_EQ(calls, 0);
}

// ---- Focus, showing, placement ---------------------------------------------------------

TEST_F(SimWindowSystemTest, SetFocusReturnsThePreviousFocus) {
  std::vector<WParam> set_focus;
  const Hwnd a = Make("A", "a");
  const Hwnd b = Make("B", "b", kNoWindow, [&](Hwnd h, Msg m, WParam w, LParam l) -> LResult {
    if (m == kWmSetFocus) set_focus.push_back(w);
    return windows_.DefWindowProc(h, m, w, l);
  });
  EXPECT_EQ(windows_.GetFocus(), kNoWindow);
  EXPECT_EQ(windows_.SetFocus(a), kNoWindow);
  EXPECT_EQ(windows_.SetFocus(b), a);
  EXPECT_EQ(windows_.SetFocus(b), b);
  EXPECT_EQ(windows_.SetFocus(kNoWindow), kNoWindow);
  EXPECT_EQ(windows_.GetFocus(), b);
  EXPECT_THAT(set_focus, ElementsAre(a));
  windows_.DestroyWindow(b);
  EXPECT_EQ(windows_.GetFocus(), kNoWindow);
}

struct ShowCase {
  int command;
  bool visible;
  ShowState state;
};

TEST_F(SimWindowSystemTest, ShowWindowCommands) {
  const ShowCase cases[] = {
      {kSwHide, false, ShowState::kNormal},
      {kSwShow, true, ShowState::kNormal},
      {kSwShowMinimized, true, ShowState::kMinimized},
      {kSwHide, false, ShowState::kMinimized},
      {kSwShow, true, ShowState::kMinimized},
      {kSwRestore, true, ShowState::kNormal},
      {kSwMinimize, true, ShowState::kMinimized},
      {kSwShowMaximized, true, ShowState::kMaximized},
      {kSwShowNormal, true, ShowState::kNormal},
  };
  const Hwnd mailbox = Make("AOL Child", "New Mail");
  bool was_visible = true;
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(windows_.ShowWindow(mailbox, c.command), was_visible);
    EXPECT_EQ(windows_.IsWindowVisible(mailbox), c.visible);
    EXPECT_EQ(windows_.GetShowState(mailbox), c.state);
    was_visible = c.visible;
  }
}

TEST_F(SimWindowSystemTest, VisibleOnlyWhenEveryAncestorIs) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd child = Make("AOL Child", "child", frame);
  const Hwnd hidden = windows_.CreateWindow({"AOL Child", "hidden", frame, {}, false});
  EXPECT_TRUE(windows_.IsWindowVisible(child));
  EXPECT_FALSE(windows_.IsWindowVisible(hidden));
  windows_.ShowWindow(frame, kSwHide);
  EXPECT_FALSE(windows_.IsWindowVisible(child));
  windows_.ShowWindow(frame, kSwShow);
  EXPECT_TRUE(windows_.IsWindowVisible(child));
}

TEST_F(SimWindowSystemTest, SetWindowPosTopmostShowsAndMovesToTheFront) {
  const Hwnd status = windows_.CreateWindow({"Status", "status", kNoWindow, {}, false});
  const Hwnd frame = Make("AOL Frame25", "America Online");
  EXPECT_THAT(windows_.TopLevelWindows(), ElementsAre(frame, status));
  EXPECT_TRUE(windows_.SetWindowPos(status, kHwndTopmost, 0, 0, 0, 0,
                                    kSwpShowWindow | kSwpNoActivate));
  EXPECT_TRUE(windows_.IsTopmost(status));
  EXPECT_TRUE(windows_.IsWindowVisible(status));
  EXPECT_THAT(windows_.TopLevelWindows(), ElementsAre(status, frame));
  EXPECT_FALSE(windows_.IsTopmost(frame));

  // Without SWP_SHOWWINDOW a hidden window stays hidden.
  windows_.ShowWindow(status, kSwHide);
  windows_.SetWindowPos(status, kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
  EXPECT_FALSE(windows_.IsWindowVisible(status));
}

TEST_F(SimWindowSystemTest, DumpTreeShowsTheTreeReadably) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd mdi = Make("MDIClient", "", frame);
  windows_.CreateWindow({"_AOL_View", "\r\nAlice:\t\x95hi", mdi, {}, false});
  const std::string dump = windows_.DumpTree();
  EXPECT_EQ(dump, "#" + std::to_string(frame) + " \"AOL Frame25\" \"America Online\"\n  #" +
                      std::to_string(mdi) + " \"MDIClient\" \"\"\n    #" +
                      std::to_string(mdi + 1) +
                      " \"_AOL_View\" \"\\r\\nAlice:\\t\xE2\x80\xA2hi\" hidden\n");
  EXPECT_THAT(SimWindowSystem(loop_).DumpTree(), HasSubstr("no windows"));
}

}  // namespace
}  // namespace zorv::sim
