// The robot's window operations across a process boundary, on zorv-client (the simulated
// client on real windows) started for each test: every operation the robot uses, counted,
// then a client that stops answering and one that dies.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/client_menus.h"
#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/win32/win32_client_library.h"
#include "platform/win32/win32_window_system.h"
#include "win32/client_host_process.h"

namespace zorv::win32 {
namespace {


class CrossProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Start(kClientScenario, "zorv_cross_process.toml"));
    // As the robot does: its clock starts with the client's, at "ready".
    loop_.RestartClock();
    windows_.set_on_note([this](const std::string& text) { notes_.push_back(text); });
    ASSERT_TRUE(WaitFor([&] { return Room() != kNoWindow; }));
  }
  void TearDown() override { host_.End(); }

  bool WaitFor(const std::function<bool()>& found, double seconds = 10) {
    return loop_.Wait(found, Seconds(seconds)) == WaitResult::kFound;
  }

  // Depth first in child order below `parent`, as the robot searches.
  Hwnd FindChild(Hwnd parent, const std::function<bool(Hwnd)>& match) {
    for (Hwnd h = windows_.GetWindow(parent, kGwChild); h != kNoWindow;
         h = windows_.GetWindow(h, kGwHwndNext)) {
      if (match(h)) return h;
      if (const Hwnd below = FindChild(h, match)) return below;
    }
    return kNoWindow;
  }
  Hwnd ByClass(Hwnd parent, const std::string& class_name) {
    return FindChild(parent, [&](Hwnd h) { return _stricmp(windows_.GetClassName(h).c_str(), class_name.c_str()) == 0; });
  }
  Hwnd ByTitle(Hwnd parent, const std::string& prefix) {
    return FindChild(parent, [&](Hwnd h) { return Text(h).rfind(prefix, 0) == 0; });
  }
  std::string Text(Hwnd h) {
    const auto n = windows_.SendMessage(h, kWmGetTextLength, 0, 0);
    std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
    const auto got = windows_.SendMessage(h, kWmGetText, buffer.size(),
                                          reinterpret_cast<LParam>(buffer.data()));
    buffer.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return buffer;
  }
  Hwnd Frame() { return windows_.FindWindow("AOL Frame25", std::nullopt); }
  Hwnd Room() { return windows_.GetParent(ByClass(Frame(), "_AOL_ListBox")); }

  void Say(const std::string& line) {
    const Hwnd room = Room();
    const Hwnd edit = ByClass(room, "_AOL_Edit");
    const Hwnd send = windows_.GetWindow(edit, kGwHwndNext);
    windows_.SendMessage(edit, kWmSetText, 0, reinterpret_cast<LParam>(line.c_str()));
    windows_.SendMessage(send, kWmLButtonDown, 0, 0);
    windows_.SendMessage(send, kWmLButtonUp, 0, 0);
  }

  // The id of `item` in the bar's menu `menu_name` (both by their captions' starts).
  unsigned MenuItem(const std::string& menu_name, const std::string& item) {
    const auto position = [&](Hmenu menu, const std::string& caption) {
      for (int i = 0; i < windows_.GetMenuItemCount(menu); ++i) {
        char buffer[64] = {};
        windows_.GetMenuString(menu, static_cast<unsigned>(i), buffer, 64, kMfByPosition);
        if (std::string(buffer).rfind(caption, 0) == 0) return i;
      }
      return -1;
    };
    const Hmenu bar = windows_.GetMenu(Frame());
    const Hmenu popup = windows_.GetSubMenu(bar, position(bar, menu_name));
    return windows_.GetMenuItemID(popup, position(popup, item));
  }
  void Click(Hwnd button) {
    windows_.SendMessage(button, kWmLButtonDown, 0, 0);
    windows_.SendMessage(button, kWmLButtonUp, 0, 0);
  }

  ClientHostProcess host_;
  PROCESS_INFORMATION& client_ = host_.info();
  Settings settings_;
  EventLoop loop_{ClockKind::kSystem, settings_};
  Win32WindowSystem windows_{loop_, Win32Options{1500, "zorv_hook.dll"}};
  Win32ClientLibrary library_{windows_};
  std::vector<std::string> notes_;
};

TEST_F(CrossProcessTest, EveryOperationTheRobotUses) {
  struct Operation {
    const char* name;
    std::function<bool()> run;
  };
  std::vector<std::string> transcript;
  Hmenu bar = kNoMenu;
  Hmenu mail = kNoMenu;
  const std::vector<Operation> operations = {
      {"FindWindow by class", [&] { return Frame() != kNoWindow; }},
      {"FindWindow by caption, any case",
       [&] { return windows_.FindWindow(std::nullopt, "AMERICA ONLINE") == Frame(); }},
      {"child search by class", [&] { return ByClass(Frame(), "mdiclient") != kNoWindow; }},
      {"child search by caption", [&] { return ByTitle(Frame(), "Welcome, ZorvBot") != kNoWindow; }},
      {"GetClassName", [&] { return windows_.GetClassName(Frame()) == "AOL Frame25"; }},
      {"GetParent", [&] { return windows_.GetParent(ByClass(Frame(), "MDIClient")) == Frame(); }},
      {"WM_GETTEXTLENGTH", [&] { return windows_.SendMessage(Frame(), kWmGetTextLength, 0, 0) == 14; }},
      {"WM_GETTEXT", [&] { return Text(Frame()) == "America Online"; }},
      {"GetWindowText truncates", [&] {
         char buffer[8] = {};
         return windows_.GetWindowText(Frame(), buffer, 8) == 7 && std::string(buffer) == "America";
       }},
      {"WM_SETTEXT", [&] {
         const Hwnd edit = ByClass(Room(), "_AOL_Edit");
         windows_.SendMessage(edit, kWmSetText, 0, reinterpret_cast<LParam>("draft"));
         return Text(edit) == "draft";
       }},
      {"WM_SETTEXT / WM_GETTEXT of 30,000 characters, whole", [&] {
         std::string text;
         while (text.size() < 30'000) text += "(" + std::to_string(text.size()) + ") \x95 Elvis\r\n";
         const Hwnd edit = ByClass(Room(), "_AOL_Edit");
         windows_.SendMessage(edit, kWmSetText, 0, reinterpret_cast<LParam>(text.c_str()));
         return Text(edit) == text;
       }},
      {"transcript hook attached", [&] {
         return windows_.SetMessageHook(ByClass(Room(), "_AOL_View"), {kWmSetText},
                                        [&](Hwnd, Msg, WParam, LParam text) {
                                          transcript.push_back(agGetStringFromLPSTR(text));
                                        }) != 0;
       }},
      {"button down/up says the line; the hook hears it, in order", [&] {
         Say("first line");
         Say("second line");
         std::vector<std::string> own;
         WaitFor([&] {
           own.clear();
           for (const std::string& line : transcript) {
             if (line.starts_with("\r\nZorvBot:")) own.push_back(line);
           }
           return own.size() >= 2;
         });
         return own == std::vector<std::string>{"\r\nZorvBot:\tfirst line",
                                                "\r\nZorvBot:\tsecond line"};
       }},
      {"LB_GETCOUNT", [&] { return windows_.SendMessage(ByClass(Room(), "_AOL_Listbox"), kLbGetCount, 0, 0) == 3; }},
      {"LB_GETTEXTLEN", [&] {
         return windows_.SendMessage(ByClass(Room(), "_AOL_Listbox"), kLbGetTextLen, 0, 0) == 5;
       }},
      {"LB_GETTEXT through the client's memory", [&] {
         char buffer[64] = {};
         const auto n = windows_.SendMessage(ByClass(Room(), "_AOL_Listbox"), kLbGetText, 1,
                                             reinterpret_cast<LParam>(buffer));
         return n == 3 && std::string(buffer) == "Bob";
       }},
      {"LB_GETTEXT past the end is LB_ERR", [&] {
         char buffer[64] = {};
         return windows_.SendMessage(ByClass(Room(), "_AOL_Listbox"), kLbGetText, 9,
                                     reinterpret_cast<LParam>(buffer)) == kLbErr;
       }},
      {"LB_ADDSTRING through the client's memory", [&] {
         const Hwnd list = ByClass(Room(), "_AOL_Listbox");
         const auto at = windows_.SendMessage(list, kLbAddString, 0, reinterpret_cast<LParam>("Carol"));
         char buffer[64] = {};
         windows_.SendMessage(list, kLbGetText, static_cast<WParam>(at), reinterpret_cast<LParam>(buffer));
         return at == 3 && std::string(buffer) == "Carol";
       }},
      {"LB_SETCURSEL / LB_GETCURSEL", [&] {
         const Hwnd list = ByClass(Room(), "_AOL_Listbox");
         windows_.SendMessage(list, kLbSetCurSel, 2, 0);
         return windows_.SendMessage(list, kLbGetCurSel, 0, 0) == 2;
       }},
      {"AOLGetList", [&] {
         char buffer[64] = {};
         return library_.AOLGetList(0, buffer, sizeof buffer) == 5 && std::string(buffer) == "Alice";
       }},
      {"GetMenu", [&] { return (bar = windows_.GetMenu(Frame())) != kNoMenu; }},
      {"GetMenuItemCount", [&] { return windows_.GetMenuItemCount(bar) == 7; }},
      {"GetMenuString of the bar", [&] {
         char buffer[32] = {};
         return windows_.GetMenuString(bar, 3, buffer, 32, kMfByPosition) == 5 &&
                std::string(buffer) == "&Mail";
       }},
      {"GetSubMenu", [&] { return (mail = windows_.GetSubMenu(bar, 3)) != kNoMenu; }},
      {"GetMenuItemID", [&] { return windows_.GetMenuItemID(mail, 0) != kNoMenuItemId; }},
      {"GetMenuString truncates", [&] {
         char buffer[8] = {};
         return windows_.GetMenuString(mail, 0, buffer, 5, kMfByPosition) == 4 &&
                std::string(buffer) == "&Com";
       }},
      {"GetMenuString of a separator", [&] {
         char buffer[8] = {'#'};
         return windows_.GetMenuString(mail, 4, buffer, 8, kMfByPosition) == 0 && buffer[0] == '\0';
       }},
      {"WM_COMMAND opens a mailbox", [&] {
         const unsigned id = windows_.GetMenuItemID(mail, 5);  // Read Incoming FlashMail
         windows_.SendMessage(Frame(), kWmCommand, id, 0);
         return WaitFor([&] { return ByTitle(Frame(), "Incoming FlashMail") != kNoWindow; });
       }},
      {"WM_CLOSE", [&] {
         const Hwnd box = ByTitle(Frame(), "Incoming FlashMail");
         windows_.SendMessage(box, kWmClose, 0, 0);
         return WaitFor([&] { return !windows_.IsWindow(box); });
       }},
      {"ShowWindow / IsWindowVisible", [&] {
         const Hwnd frame = Frame();
         windows_.ShowWindow(frame, kSwHide);
         const bool hidden = WaitFor([&] { return !windows_.IsWindowVisible(frame); }, 3);
         windows_.ShowWindow(frame, kSwShow);
         return hidden && WaitFor([&] { return windows_.IsWindowVisible(frame); }, 3);
       }},
      {"SetWindowPos topmost", [&] {
         return windows_.SetWindowPos(Frame(), kHwndTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
       }},
      {"PostMessage with text", [&] {
         const Hwnd edit = ByClass(Room(), "_AOL_Edit");
         windows_.PostMessage(edit, kWmSetText, 0, reinterpret_cast<LParam>("posted"));
         return WaitFor([&] { return Text(edit) == "posted"; });
       }},
      {"hook removed: no more lines", [&] {
         windows_.RemoveMessageHook(1);
         const std::size_t before = transcript.size();
         Say("unheard");
         loop_.Pause(Seconds(0.5));
         return transcript.size() == before;
       }},
  };
  int worked = 0;
  for (const Operation& operation : operations) {
    const bool ok = operation.run();
    worked += ok ? 1 : 0;
    EXPECT_TRUE(ok) << operation.name;
    std::printf("  %-58s %s\n", operation.name, ok ? "works" : "FAILED");
  }
  std::printf("%d of %zu cross-process operations worked; menus read %s\n", worked,
              operations.size(),
              windows_.MenuPathFor(Frame()) == MenuPath::kThroughHook ? "through the hook library"
                                                                       : "directly");
  EXPECT_TRUE(notes_.empty());
}

// The client builds a dialog and its controls in one handler. Looked for as fast as this
// process can, the dialog is never found without them.
TEST_F(CrossProcessTest, AWindowIsNeverFoundHalfMade) {
  windows_.SendMessage(Frame(), kWmCommand, MenuItem("Mem&bers", "Preferences"), 0);
  Hwnd prefs = kNoWindow;
  ASSERT_TRUE(WaitFor([&] { return (prefs = ByTitle(Frame(), "Preferences")) != kNoWindow; }));
  const Hwnd mail_icon = windows_.GetWindow(ByTitle(prefs, "Mail"), kGwHwndNext);
  ASSERT_NE(mail_icon, kNoWindow);
  // Looks without a break, for at most 10 s.
  const auto poll = [](const std::function<bool()>& found) {
    const auto start = GetTickCount64();
    while (!found()) {
      if (GetTickCount64() - start > 10'000) return false;
    }
    return true;
  };
  for (int round = 0; round < 20; ++round) {
    Click(mail_icon);
    Hwnd dialog = kNoWindow;
    ASSERT_TRUE(poll([&] {
      return (dialog = windows_.FindWindow("_AOL_Modal", "Mail Preferences")) != kNoWindow;
    })) << "round " << round;
    EXPECT_NE(ByTitle(dialog, "Close mail after it has been sent"), kNoWindow) << "round " << round;
    const Hwnd cancel = ByTitle(dialog, "Cancel");
    ASSERT_NE(cancel, kNoWindow) << "round " << round;
    Click(cancel);
    ASSERT_TRUE(poll([&] { return !windows_.IsWindow(dialog); })) << "round " << round;
  }
  EXPECT_TRUE(notes_.empty());
}

// The frame's menus come whole in one answer of the hook library, as the item-by-item
// reads give them; their fingerprint stays while they do, and the robot's menu commands
// run on them as kept.
TEST_F(CrossProcessTest, TheMenusComeWholeInOneAnswer) {
  const MenuBar bar = windows_.ReadMenuBar(Frame());
  const Hmenu menu = windows_.GetMenu(Frame());
  const auto caption = [&](Hmenu m, int position) {
    char buffer[256] = {};
    windows_.GetMenuString(m, static_cast<unsigned>(position), buffer, sizeof buffer, kMfByPosition);
    return std::string(buffer);
  };
  ASSERT_EQ(static_cast<int>(bar.menus.size()), windows_.GetMenuItemCount(menu));
  ASSERT_GT(bar.menus.size(), 3u);
  for (int i = 0; i < windows_.GetMenuItemCount(menu); ++i) {
    const MenuBarEntry& entry = bar.menus[static_cast<std::size_t>(i)];
    EXPECT_EQ(entry.caption, caption(menu, i));
    const Hmenu popup = windows_.GetSubMenu(menu, i);
    ASSERT_EQ(static_cast<int>(entry.items.size()), windows_.GetMenuItemCount(popup)) << entry.caption;
    for (int j = 0; j < windows_.GetMenuItemCount(popup); ++j) {
      EXPECT_EQ(entry.items[static_cast<std::size_t>(j)].caption, caption(popup, j));
      EXPECT_EQ(entry.items[static_cast<std::size_t>(j)].id, windows_.GetMenuItemID(popup, j));
    }
  }
  EXPECT_EQ(windows_.MenuSerial(Frame()), bar.serial);
  EXPECT_EQ(windows_.MenuSerial(Frame()), bar.serial);
  EXPECT_EQ(windows_.GetWindowProcessId(Frame()), client_.dwProcessId);

  // With the hook library in, a child is looked for by its text in one round trip.
  const Hwnd edit = ByClass(Room(), "_AOL_Edit");
  windows_.SendMessage(edit, kWmSetText, 0, reinterpret_cast<LParam>("looked for"));
  EXPECT_EQ(windows_.FindChildWithText(Room(), "looked for"), edit);
  EXPECT_EQ(windows_.FindChildWithText(Room(), "looked for", edit), kNoWindow);
  EXPECT_EQ(windows_.FindChildWithText(Room(), "looked"), kNoWindow);

  HeadlessFrontEnd front_end;
  Desktop desk{loop_, windows_, library_, front_end, settings_};
  ASSERT_TRUE(RunMenuCommand(desk, "Preferences", "Mem&bers"));
  EXPECT_TRUE(WaitFor([&] { return ByTitle(Frame(), "Preferences") != kNoWindow; }));
  EXPECT_FALSE(RunMenuCommand(desk, "No such item", "Mem&bers"));
  EXPECT_EQ(desk.client_menus.reads(), 1);
  EXPECT_TRUE(notes_.empty());
}

// The tree's serial stays while the client's windows do, and moves when the client makes
// a window or a caption is set, so a search that found nothing need not run again meanwhile.
// While nothing changes it is read from the hook's shared count, asking the client nothing.
TEST_F(CrossProcessTest, TheTreeSerialMovesWithTheClientsWindows) {
  windows_.GetMenu(Frame());  // the hook library goes in with the first menu read
  const std::uint64_t still = windows_.TreeSerial();
  const std::uint64_t sends = windows_.sends_across();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(windows_.TreeSerial(), still);
  EXPECT_EQ(windows_.sends_across(), sends);
  windows_.SendMessage(ByClass(Room(), "_AOL_Edit"), kWmSetText, 0,
                       reinterpret_cast<LParam>("a draft"));
  const std::uint64_t drafted = windows_.TreeSerial();
  EXPECT_NE(drafted, still);
  EXPECT_EQ(windows_.TreeSerial(), drafted);
  windows_.SendMessage(Frame(), kWmCommand, MenuItem("Mem&bers", "Preferences"), 0);
  ASSERT_TRUE(WaitFor([&] { return ByTitle(Frame(), "Preferences") != kNoWindow; }));
  EXPECT_NE(windows_.TreeSerial(), drafted);
}

// The labels of all the client's documents are looked for in one request to the hook.
TEST_F(CrossProcessTest, EveryDocumentsLabelsComeInOneRequest) {
  windows_.GetMenu(Frame());
  const Hwnd room = Room();
  const Hwnd mdi = windows_.GetParent(room);
  const Hwnd edit = ByClass(room, "_AOL_Edit");
  windows_.SendMessage(edit, kWmSetText, 0, reinterpret_cast<LParam>("looked for"));
  const std::uint64_t requests = windows_.hook_requests();
  EXPECT_EQ(windows_.FindGrandchildrenWithText(mdi, "looked for"),
            (std::vector<Grandchild>{{room, edit}}));
  EXPECT_EQ(windows_.hook_requests(), requests + 1);
  EXPECT_TRUE(windows_.FindGrandchildrenWithText(mdi, "looked").empty());

  // The documents' captions, as far as the robot reads them, in one request too.
  const std::vector<ChildText> captions = windows_.ReadChildTexts(mdi, 9);
  EXPECT_EQ(windows_.hook_requests(), requests + 3);
  ASSERT_FALSE(captions.empty());
  for (const ChildText& caption : captions) {
    char buffer[9] = {};
    const int n = windows_.GetWindowText(caption.child, buffer, sizeof buffer);
    EXPECT_EQ(caption.text, std::string(buffer, static_cast<std::size_t>(n)));
  }
  EXPECT_NE(std::ranges::find(captions, ChildText{ByTitle(Frame(), "Welcome,"), "Welcome,"}),
            captions.end());
}

// Both clocks start at the client's "ready": a member's line scripted at 6 s is heard at
// 6 s of the robot's time, not at 6 s since the client's own start.
TEST_F(CrossProcessTest, AMemberLineIsHeardAtItsTimeOnTheRobotsClock) {
  double heard = -1;
  ASSERT_NE(windows_.SetMessageHook(ByClass(Room(), "_AOL_View"), {kWmSetText},
                                    [&](Hwnd, Msg, WParam, LParam text) {
                                      if (agGetStringFromLPSTR(text).ends_with("six seconds in")) {
                                        heard = loop_.NowSeconds();
                                      }
                                    }),
            0);
  ASSERT_TRUE(WaitFor([&] { return heard >= 0; }, 15));
  EXPECT_GE(heard, 6.0);
  EXPECT_LT(heard, 9.0);
}

// A third program that knows the channel's format forges transcript lines, answers, an
// attach and an unwatch for three seconds while the robot hears the room and reads its
// members: none is taken, the operator is told once, and the robot hears on after.
TEST_F(CrossProcessTest, OnlyTheClientSpeaksOnTheChannel) {
  std::vector<std::string> transcript;
  ASSERT_NE(windows_.SetMessageHook(ByClass(Room(), "_AOL_View"), {kWmSetText},
                                    [&](Hwnd, Msg, WParam, LParam text) {
                                      transcript.push_back(agGetStringFromLPSTR(text));
                                    }),
            0);
  std::string command = "\"" + BesideThisProgram("zorv_channel_forger.exe") + "\" 3";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION forger{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &forger));
  CloseHandle(forger.hThread);
  int said = 0;
  std::vector<std::string> names;
  while (WaitForSingleObject(forger.hProcess, 0) != WAIT_OBJECT_0) {
    Say("line " + std::to_string(said++));
    char buffer[64] = {};
    library_.AOLGetList(1, buffer, sizeof buffer);
    names.emplace_back(buffer);
    EXPECT_EQ(windows_.GetMenuItemCount(windows_.GetMenu(Frame())), 7);
    loop_.Pause(Seconds(0.05));
  }
  DWORD forged = 1;
  GetExitCodeProcess(forger.hProcess, &forged);
  CloseHandle(forger.hProcess);
  EXPECT_EQ(forged, 0u) << "the forger never found the sink and the transcript";
  Say("after the forger");
  ASSERT_TRUE(WaitFor([&] {
    return !transcript.empty() && transcript.back() == "\r\nZorvBot:\tafter the forger";
  }));
  for (const std::string& line : transcript) EXPECT_EQ(line.find("Mallory"), std::string::npos);
  for (const std::string& name : names) EXPECT_EQ(name, "Bob");
  EXPECT_GT(windows_.rejected(), 0);
  EXPECT_EQ(std::ranges::count(notes_, "A message that did not come from the chat client was ignored."), 1);
  EXPECT_EQ(notes_.size(), 1u);
}

TEST_F(CrossProcessTest, AHungClientTimesOutWithOneNote) {
  const Hwnd frame = Frame();
  ASSERT_EQ(SuspendThread(client_.hThread), 0u);
  const auto start = GetTickCount64();
  EXPECT_EQ(windows_.SendMessage(frame, kWmGetTextLength, 0, 0), 0);
  EXPECT_EQ(windows_.SendMessage(frame, kWmGetTextLength, 0, 0), 0);
  EXPECT_LT(GetTickCount64() - start, 10'000u);
  EXPECT_EQ(windows_.timeouts(), 2);
  ASSERT_EQ(notes_.size(), 1u);
  ResumeThread(client_.hThread);
  EXPECT_TRUE(WaitFor([&] { return windows_.SendMessage(frame, kWmGetTextLength, 0, 0) == 14; }));
}

TEST_F(CrossProcessTest, ADeadClientsHandlesNameNothing) {
  const Hwnd frame = Frame();
  const Hwnd list = ByClass(Room(), "_AOL_Listbox");
  TerminateProcess(client_.hProcess, 3);
  WaitForSingleObject(client_.hProcess, 10'000);
  EXPECT_FALSE(windows_.IsWindow(frame));
  char buffer[16] = {};
  EXPECT_EQ(windows_.SendMessage(list, kLbGetText, 0, reinterpret_cast<LParam>(buffer)), 0);
  EXPECT_EQ(windows_.FindWindow("AOL Frame25", std::nullopt), kNoWindow);
  EXPECT_EQ(library_.AOLGetList(0, buffer, sizeof buffer), 0);
}

}  // namespace
}  // namespace zorv::win32
