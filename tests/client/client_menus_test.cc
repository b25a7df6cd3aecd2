#include "client/client_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/window_locator.h"
#include "sim_client_fixture.h"
#include "support/message_recorder.h"

namespace zorv {
namespace {

class ClientMenusTest : public SimClientTest {
 protected:
  void SetUp() override {
    Load(DefaultScenario(GetGeneration()));
    frame_ = FindClientFrame(desk());
    recorder_ = std::make_unique<test::MessageRecorder>(windows());
    recorder_->Watch(frame_, "frame", {kWmCommand});
  }
  void TearDown() override { recorder_.reset(); }
  virtual int GetGeneration() const { return 3; }

  // The captions of the commands the frame received, in order.
  std::vector<std::string> CommandsSent() {
    std::vector<std::string> captions;
    for (const auto& m : recorder_->OfMessage(kWmCommand)) {
      char caption[128] = {};
      windows().GetMenuString(windows().GetMenu(frame_), static_cast<unsigned>(m.wparam), caption,
                              sizeof caption, kMfByCommand);
      captions.emplace_back(caption);
    }
    return captions;
  }
  // Adds an item to the client's menu at `menu_position`, as the client itself may.
  void AddItem(int menu_position, unsigned id, const std::string& caption) {
    const Hmenu popup = windows().GetSubMenu(windows().GetMenu(frame_), menu_position);
    windows().AppendMenu(popup, kMfString, id, caption);
  }
  int MenuPosition(const std::string& caption) {
    const Hmenu bar = windows().GetMenu(frame_);
    for (int i = 0; i < windows().GetMenuItemCount(bar); ++i) {
      char text[64] = {};
      windows().GetMenuString(bar, static_cast<unsigned>(i), text, sizeof text, kMfByPosition);
      if (caption == text) return i;
    }
    return -1;
  }

  Hwnd frame_ = kNoWindow;
  std::unique_ptr<test::MessageRecorder> recorder_;
};

TEST_F(ClientMenusTest, CommandMatchesTheBeginningOfTheCaptions) {
  // "Keyword..." + TAB + "Ctrl+K": only the first 10 characters are compared.
  EXPECT_TRUE(RunMenuCommand(desk(), "Keyword...", "&Go To"));
  EXPECT_TRUE(RunMenuCommand(desk(), "Read &New Mail", "&Mail"));
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"Keyword...\tCtrl+K",
                                                      "Read &New Mail\tCtrl+R"}));
}

TEST_F(ClientMenusTest, CommandCaptionsAreExactCaseAndMnemonicIncluded) {
  EXPECT_FALSE(RunMenuCommand(desk(), "Keyword...", "&go To"));
  EXPECT_FALSE(RunMenuCommand(desk(), "Read New Mail", "&Mail"));
  EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(ClientMenusTest, MissingMenuOrItemEndsAfterTheLastPosition) {
  EXPECT_FALSE(RunMenuCommand(desk(), "Anything", "&Nothing"));
  EXPECT_FALSE(RunMenuCommand(desk(), "No Such Item", "Mem&bers"));
  EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(ClientMenusTest, CommandYieldsOncePerCaptionRead) {
  int ticks = 0;
  loop_.PostTask(Duration::zero(), [&] { ++ticks; });
  RunMenuCommand(desk(), "Keyword...", "&Go To");
  EXPECT_EQ(ticks, 1);  // ran inside the search
  EXPECT_EQ(loop_.Now(), Seconds(1));  // and no time passed
}

class ClientMenus25Test : public ClientMenusTest {
  int GetGeneration() const override { return 25; }
};

TEST_F(ClientMenus25Test, PreferencesDoesNotMatchSetPreferences) {
  EXPECT_FALSE(RunMenuCommand(desk(), "Preferences", "Mem&bers"));
  EXPECT_TRUE(RunMenuCommand(desk(), "Set Preferences\tCtrl+=", "Mem&bers"));
  EXPECT_TRUE(RunMenuCommand(desk(), "Read &Incoming Mail", "&Mail"));
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"Set Preferences\tCtrl+=",
                                                      "Read &Incoming Mail"}));
}

TEST_F(ClientMenusTest, FirstContainingIgnoresCaseAndSendsOneCommand) {
  AddItem(MenuPosition("&Help"), 9001, "&About America Online again");
  EXPECT_TRUE(RunFirstMenuItemContaining(desk(), "&about america online"));
  ASSERT_EQ(CommandsSent().size(), 1u);
  EXPECT_EQ(CommandsSent()[0].rfind("&About America Online", 0), 0u);
}

TEST_F(ClientMenusTest, FirstContainingReadsOnly29Characters) {
  AddItem(MenuPosition("&Help"), 9002, std::string(29, '.') + "Hidden");
  AddItem(MenuPosition("&Help"), 9003, std::string(23, '.') + "Hidden");  // ends at 29
  EXPECT_TRUE(RunFirstMenuItemContaining(desk(), "hidden"));
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{std::string(23, '.') + "Hidden"}));
  recorder_->Clear();
  EXPECT_FALSE(RunFirstMenuItemContaining(desk(), "no such text"));
  EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(ClientMenusTest, AllContainingRunsEveryMatchInMenuOrderWithoutYielding) {
  AddItem(MenuPosition("&Help"), 9004, "Jalo help");
  AddItem(MenuPosition("&File"), 9005, "Jalo file");
  AddItem(MenuPosition("&File"), 9006, "jalo lower case");
  AddItem(MenuPosition("&Help"), 9007, std::string(49, '.') + "Jalo");  // past 49
  int ticks = 0;
  loop_.PostTask(Duration::zero(), [&] { ++ticks; });
  EXPECT_EQ(RunMenuItemsContaining(desk(), "Jalo"), 2);
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"Jalo file", "Jalo help"}));
  EXPECT_EQ(ticks, 0);
}

TEST_F(ClientMenusTest, SeparatorsReadAsADash) {
  // Every client menu has separators; " -" matches them, each one a command.
  EXPECT_GT(RunMenuItemsContaining(desk(), " -"), 0);
}

// The frame's menus are read once and kept; a change of the menus, or another frame, has
// them read again before any command is chosen.
TEST_F(ClientMenusTest, KeptMenusAreReadOnceWhileTheyStay) {
  EXPECT_TRUE(RunMenuCommand(desk(), "Read &New Mail", "&Mail"));
  EXPECT_TRUE(RunMenuCommand(desk(), "Keyword...", "&Go To"));
  EXPECT_TRUE(RunFirstMenuItemContaining(desk(), "&about america online"));
  EXPECT_EQ(RunMenuItemsContaining(desk(), "Edit Go To Menu"), 1);
  EXPECT_EQ(desk().client_menus.reads(), 1);
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"Read &New Mail\tCtrl+R",
                                                      "Keyword...\tCtrl+K",
                                                      "&About America Online...",
                                                      "Edit Go To Menu"}));
}

TEST_F(ClientMenusTest, ChangedMenusAreReadAgainBeforeACommand) {
  const auto replace = [this](const std::string& menu, int position, unsigned id,
                              const std::string& caption) {
    const Hmenu popup = windows().GetSubMenu(windows().GetMenu(frame_), MenuPosition(menu));
    windows().RemoveMenu(popup, static_cast<unsigned>(position), kMfByPosition);
    windows().InsertMenu(popup, static_cast<unsigned>(position), kMfString, id, caption);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool runs;
    unsigned id;  // the command sent when it runs
  };
  const std::vector<Case> cases = {
      {"the item has another id now", [&] { replace("&Mail", 1, 9101, "Read &New Mail"); }, true,
       9101},
      {"the item is gone", [&] { replace("&Mail", 1, 9102, "Read Old Mail"); }, false, 0},
      {"an earlier item matches first",
       [&] {
         const Hmenu mail = windows().GetSubMenu(windows().GetMenu(frame_), MenuPosition("&Mail"));
         windows().InsertMenu(mail, 0, kMfString, 9103, "Read &New Mail first");
       },
       true, 9103},
      {"the menu is not on the bar any more",
       [&] {
         windows().RemoveMenu(windows().GetMenu(frame_), static_cast<unsigned>(MenuPosition("&Mail")),
                              kMfByPosition);
       },
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.reset();  // it watches the world Load replaces
    Load(DefaultScenario(3));
    frame_ = FindClientFrame(desk());
    recorder_ = std::make_unique<test::MessageRecorder>(windows());
    recorder_->Watch(frame_, "frame", {kWmCommand});
    ASSERT_TRUE(RunMenuCommand(desk(), "Read &New Mail", "&Mail"));
    c.change();
    recorder_->Clear();
    EXPECT_EQ(RunMenuCommand(desk(), "Read &New Mail", "&Mail"), c.runs);
    const auto sent = recorder_->OfMessage(kWmCommand);
    ASSERT_EQ(sent.size(), c.runs ? 1u : 0u);
    if (c.runs) {
      EXPECT_EQ(sent[0].wparam, c.id);
    }
    EXPECT_EQ(desk().client_menus.reads(), 2);
  }
}

TEST_F(ClientMenusTest, AChangeWhileTheSearchYieldsIsSeen) {
  // The client renumbers the item while the search yields: the command is the new one.
  loop_.PostTask(Duration::zero(), [this] {
    const Hmenu mail = windows().GetSubMenu(windows().GetMenu(frame_), MenuPosition("&Mail"));
    windows().RemoveMenu(mail, 1, kMfByPosition);
    windows().InsertMenu(mail, 1, kMfString, 9201, "Read &New Mail\tCtrl+R");
  });
  EXPECT_TRUE(RunMenuCommand(desk(), "Read &New Mail", "&Mail"));
  const auto sent = recorder_->OfMessage(kWmCommand);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wparam, 9201u);
}

TEST_F(ClientMenusTest, ACommandThatChangesTheMenusIsFollowedByTheChangedOnes) {
  // "Jalo one" makes the client rename "Jalo two" (as a client that rebuilds its menus on
  // a command may): the walk goes on in the renamed menu and runs no item of the old one.
  AddItem(MenuPosition("&Help"), 9301, "Jalo one");
  AddItem(MenuPosition("&Help"), 9302, "Jalo two");
  const Hmenu help = windows().GetSubMenu(windows().GetMenu(frame_), MenuPosition("&Help"));
  const int two = windows().GetMenuItemCount(help) - 1;
  windows().SetMessageHook(frame_, {kWmCommand}, [&](Hwnd, Msg, WParam id, LParam) {
    if (id != 9301) return;
    windows().RemoveMenu(help, static_cast<unsigned>(two), kMfByPosition);
    windows().InsertMenu(help, static_cast<unsigned>(two), kMfString, 9303, "Renamed");
  });
  EXPECT_EQ(RunMenuItemsContaining(desk(), "Jalo"), 1);
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"Jalo one"}));
}

TEST_F(ClientMenusTest, AClientStartedAgainIsReadAfresh) {
  ASSERT_TRUE(RunMenuCommand(desk(), "Read &New Mail", "&Mail"));
  world().RunClientEvent("quit");
  loop_.RunFor(Seconds(1));
  EXPECT_FALSE(RunMenuCommand(desk(), "Read &New Mail", "&Mail"));
  world().RunClientEvent("start");
  loop_.RunFor(Seconds(5));
  // The robot takes the new client as it does when its own comes back.
  BindClientFrame(desk(), FindNewestClientFrame(desk()));
  const Hwnd frame = FindClientFrame(desk());
  ASSERT_NE(frame, kNoWindow);
  ASSERT_NE(frame, frame_);
  test::MessageRecorder recorder(windows());
  recorder.Watch(frame, "new frame", {kWmCommand});
  EXPECT_TRUE(RunMenuCommand(desk(), "Read &New Mail", "&Mail"));
  EXPECT_EQ(recorder.OfMessage(kWmCommand).size(), 1u);
  EXPECT_EQ(desk().client_menus.reads(), 2);
}

using ClientMenusNoClientTest = SimClientTest;

TEST_F(ClientMenusNoClientTest, NothingIsSentWithoutAFrame) {
  Load("[run]\nduration = 60\n");
  EXPECT_FALSE(RunMenuCommand(desk(), "Keyword...", "&Go To"));
  EXPECT_FALSE(RunFirstMenuItemContaining(desk(), "About"));
  EXPECT_EQ(RunMenuItemsContaining(desk(), "Jalo"), 0);
}

}  // namespace
}  // namespace zorv
