#include "server/server_state.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "client/chat_room.h"
#include "client/mail_windows.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "platform/text.h"
#include "server/engine_observer.h"
#include "server/client_follow.h"
#include "server/engine.h"

namespace zorv {
namespace {

constexpr int kSecondsPerDay = 24 * 3600;

// The local time of day in seconds after midnight: the wall clock in system time; in
// virtual time the configured start of the run plus the loop's time, so runs repeat.
int SecondsOfDay(const Desktop& desk) {
  if (desk.loop.clock_kind() == ClockKind::kVirtual) {
    const auto since_start = std::chrono::duration_cast<std::chrono::seconds>(desk.loop.Now()).count();
    const long long of_day = (desk.settings.clock_start + since_start) % kSecondsPerDay;
    return static_cast<int>(of_day < 0 ? of_day + kSecondsPerDay : of_day);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// The index of the first entry equal to `text`, or -1.
int FirstEntryEqualTo(const ListBox& list, const std::string& text) { return list.IndexOf(text); }

}  // namespace

void RefreshWaitingLabel(Engine& engine) {
  engine.server.Label9.caption = std::to_string(engine.server.List3.ListCount()) + " Waiting";
}

void RefreshCompletedLabel(Engine& engine) {
  engine.server.Label10.caption = std::to_string(engine.server.List1.ListCount()) + " Completed";
}

void RefreshListWaitingLabel(Engine& engine) {
  engine.server.Label16.caption =
      std::to_string(engine.server.List4.ListCount()) + " Waiting For List";
}

void RefreshStatusCounter(Engine& engine, StatusCounter counter) {
  switch (counter) {
    case StatusCounter::kSendQueue:
      engine.status.Label5.caption = std::to_string(engine.server.List3.ListCount());
      return;
    case StatusCounter::kListQueue:
      engine.status.Label6.caption = std::to_string(engine.server.List4.ListCount());
      return;
    case StatusCounter::kServed:
      engine.status.Label7.caption = std::to_string(engine.server.List15.ListCount());
      return;
  }
}

void RefreshStatusCounters(Engine& engine) {
  for (StatusCounter counter :
       {StatusCounter::kSendQueue, StatusCounter::kListQueue, StatusCounter::kServed}) {
    RefreshStatusCounter(engine, counter);
  }
}

void DropClickedListEntry(Engine& engine) {
  ListBox& queue = engine.server.List4;
  if (queue.ListIndex() < 0) return;
  ReportEnded(engine, RequestKind::kList, queue.Text(), RequestEnd::kDropped, "removed by the operator");
  queue.RemoveItem(queue.ListIndex());
  RefreshListWaitingLabel(engine);
}

void BanSelectedMember(Engine& engine) {
  const std::string name = engine.server.List6.Text();
  const int at = FirstEntryEqualTo(engine.server.List6, name);
  if (at < 0) return;
  engine.server.List7.AddItem(name);
  engine.server.List6.RemoveItem(at);
  SendChatLine(engine.desk, "\x8B\x9B " + LowerCp1252(name) + " Banned!!! from server..");
}

void UnbanSelectedMember(Engine& engine) {
  const std::string name = engine.server.List7.Text();
  const int at = FirstEntryEqualTo(engine.server.List7, name);
  if (at < 0) return;
  engine.server.List7.RemoveItem(at);
  SendChatLine(engine.desk, "\x8B\x9B " + LowerCp1252(name) + " Unbanned from server..");
}

void HousekeepingTick(Engine& engine) {
  Desktop& desk = engine.desk;
  FollowClient(engine);
  if (const std::uint64_t serial = desk.windows.TreeSerial();
      serial != engine.no_profile_window_at) {
    const Hwnd profile = FindMemberProfileWindow(desk);
    if (profile != kNoWindow) {
      SendWindowClose(desk, profile);
    } else {
      engine.no_profile_window_at = serial;
    }
  }

  const int minute = SecondsOfDay(desk) / 60;
  if (minute != engine.clock_minute_shown) {
    engine.status.Label8.caption = FormatClock(minute / 60, minute % 60);
    engine.clock_minute_shown = minute;
  }
}

std::string FormatClock(int hour, int minute) {
  // Made on every housekeeping tick, so by hand rather than through a formatter.
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  std::string clock = std::to_string(twelve);
  clock += ':';
  clock += static_cast<char>('0' + minute / 10);
  clock += static_cast<char>('0' + minute % 10);
  clock += hour < 12 ? " am" : " pm";
  return clock;
}

}  // namespace zorv
