// What one poll of the robot costs across a process boundary, against zorv-client (the
// simulated client on real windows) in a process of its own: a round trip, the menu reads
// a command takes item by item and with the frame's menus kept, and the poll the robot
// repeats while it waits for a mail to open (the "Stop Incoming Text" command and a look
// for the mail). Prints the median and the 90th percentile of each, in milliseconds.
//
//   zorv_poll_bench.exe [REPETITIONS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/client_menus.h"
#include "client/desktop.h"
#include "client/document_windows.h"
#include "client/mail_windows.h"
#include "client/tree_look.h"
#include "client/window_locator.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/win32/menu_tree.h"
#include "platform/win32/win32_client_library.h"
#include "platform/win32/win32_window_system.h"
#include "win32/client_host_process.h"

namespace zorv {
namespace {

// The walk a command took before the frame's menus were kept: a caption read per
// position (each yielding) until the menu and the item are found, then the item's id.
unsigned WalkItemByItem(Desktop& desk, std::string_view item, std::string_view menu_name) {
  const auto find = [&](Hmenu menu, std::string_view caption) {
    const int count = desk.windows.GetMenuItemCount(menu);
    char buffer[256];
    for (int i = 0; i < count; ++i) {
      desk.loop.Yield();
      buffer[0] = '\0';
      desk.windows.GetMenuString(menu, static_cast<unsigned>(i), buffer,
                                 static_cast<int>(caption.size()) + 1, kMfByPosition);
      if (caption == buffer) return i;
    }
    return -1;
  };
  const Hmenu bar = desk.windows.GetMenu(FindClientFrame(desk));
  const Hmenu popup = desk.windows.GetSubMenu(bar, find(bar, menu_name));
  return desk.windows.GetMenuItemID(popup, find(popup, item));
}

struct Figure {
  std::string what;
  double median_ms = 0;
  double p90_ms = 0;
  double sends = 0;     // messages sent to the client per run
  double requests = 0;  // of them, requests to the hook library
};

Figure Measure(const std::string& what, int repetitions, const std::function<void()>& run,
               const win32::Win32WindowSystem& windows) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < 5; ++i) run();
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(repetitions));
  const std::uint64_t sends = windows.sends_across();
  const std::uint64_t requests = windows.hook_requests();
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {what, ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)],
          static_cast<double>(windows.sends_across() - sends) / repetitions,
          static_cast<double>(windows.hook_requests() - requests) / repetitions};
}

int Run(int repetitions) {
  win32::ClientHostProcess client;
  if (!client.Start(win32::kClientScenario, "zorv_poll_bench.toml")) {
    std::fprintf(stderr, "zorv_poll_bench: zorv-client.exe did not start\n");
    return 1;
  }
  Settings settings;
  EventLoop loop(ClockKind::kSystem, settings);
  win32::Win32WindowSystem windows(loop);
  win32::Win32ClientLibrary library(windows);
  HeadlessFrontEnd front_end;
  Desktop desk{loop, windows, library, front_end, settings};
  if (loop.Wait([&] { return IsSignedOn(desk); }, Seconds(20)) != WaitResult::kFound) {
    std::fprintf(stderr, "zorv_poll_bench: the client did not sign on\n");
    return 1;
  }
  const Hwnd frame = FindClientFrame(desk);
  const Hmenu bar = windows.GetMenu(frame);
  const Hmenu file = windows.GetSubMenu(bar, 0);
  std::vector<Figure> figures;
  figures.push_back(Measure("one round trip (WM_GETTEXTLENGTH)", repetitions,
                            [&] { windows.SendMessage(frame, kWmGetTextLength, 0, 0); }, windows));
  figures.push_back(Measure("one caption read through the hook", repetitions, [&] {
    char buffer[64];
    windows.GetMenuString(file, 8, buffer, sizeof buffer, kMfByPosition);
  }, windows));
  // Pumped first, as the robot's loop does between its ticks: else the serial read last is
  // given again.
  figures.push_back(Measure("the window tree's serial (messages pumped first)", repetitions, [&] {
    windows.PumpMessages(Duration::zero());
    windows.TreeSerial();
  }, windows));
  figures.push_back(Measure("the menu serial (fingerprint)", repetitions,
                            [&] { windows.MenuSerial(frame); }, windows));
  figures.push_back(Measure("the whole menu bar read at once", repetitions,
                            [&] { windows.ReadMenuBar(frame); }, windows));
  figures.push_back(Measure("\"Stop Incoming Text\" found a caption read at a time", repetitions,
                            [&] { WalkItemByItem(desk, "Stop Incoming Text", "&File"); }, windows));
  figures.push_back(Measure("RunMenuCommand \"Stop Incoming Text\"", repetitions,
                            [&] { StopIncomingText(desk); }, windows));
  figures.push_back(Measure("a wait-for-mail poll, its menu read a caption at a time", repetitions, [&] {
    windows.SendMessage(frame, kWmCommand, WalkItemByItem(desk, "Stop Incoming Text", "&File"), 0);
    FindOpenMail(desk, "No such mail");
  }, windows));
  figures.push_back(Measure("the client's MDI client found (by class, depth first)", repetitions,
                            [&] { FindMdiClient(desk); }, windows));
  figures.push_back(Measure("the look for the mail in every document", repetitions,
                            [&] { FindOpenMail(desk, "No such mail"); }, windows));
  figures.push_back(Measure("a wait-for-mail poll (command + look for the mail)", repetitions, [&] {
    StopIncomingText(desk);
    FindOpenMail(desk, "No such mail");
  }, windows));
  // As the robot polls: the look runs again only once the tree has moved since it found
  // nothing.
  TreeLook tree;
  figures.push_back(Measure("a wait-for-mail poll, the tree unmoved since the last look", repetitions, [&] {
    StopIncomingText(desk);
    if (tree.Due(windows) && FindOpenMail(desk, "No such mail").window == kNoWindow) {
      tree.FoundNothing();
    }
  }, windows));
  // The hook library's own work for the fingerprint, on a bar of the client's size made in
  // this process.
  HMENU local = CreateMenu();
  for (int i = 0; i < 7; ++i) {
    HMENU popup = CreatePopupMenu();
    for (int j = 0; j < 9; ++j) {
      const std::string caption = "Item " + std::to_string(j) + " of menu " + std::to_string(i) + "\tCtrl+X";
      AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(100 * i + j), caption.c_str());
    }
    AppendMenuA(local, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), ("&Menu " + std::to_string(i)).c_str());
  }
  figures.push_back(Measure("the fingerprint's work in the client (7 menus of 9)", repetitions, [&] {
    win32::MenuTreeFingerprint(win32::EncodeMenuTree(local));
  }, windows));
  DestroyMenu(local);
  std::printf("zorv_poll_bench: %d repetitions each, across processes under this system\n",
              repetitions);
  std::printf("%-60s %10s %10s %8s %9s\n", "", "median ms", "p90 ms", "sends", "of them hook");
  for (const Figure& f : figures) {
    std::printf("%-60s %10.3f %10.3f %8.1f %9.1f\n", f.what.c_str(), f.median_ms, f.p90_ms,
                f.sends, f.requests);
  }
  std::printf("menus read whole: %d time(s); the tree's serial %s\n", desk.client_menus.reads(),
              windows.TreeSerial() == windows.TreeSerial() ? "stays while the tree does"
                                                           : "is not tracked");
  return 0;
}

}  // namespace
}  // namespace zorv

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  return zorv::Run(repetitions);
}
