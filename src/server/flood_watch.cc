#include "server/flood_watch.h"

#include <algorithm>
#include <string>

#include "platform/screen_name.h"
#include "platform/text.h"
#include "server/engine.h"
#include "server/member_commands.h"

namespace zorv {
namespace {

// Takes one entry of `name` off List7: the robot's own when it is still there as written,
// else one that differs only in case.
void TakeOffBanList(Engine& engine, const std::string& name) {
  ListBox& bans = engine.server.List7;
  int at = bans.IndexOf(name);
  for (int i = 0; at < 0 && i < bans.ListCount(); ++i) {
    if (SameScreenName(bans.List(i), name)) at = i;
  }
  if (at >= 0) bans.RemoveItem(at);
}

void PostExpiry(Engine& engine) {
  FloodWatch& watch = engine.flood;
  if (watch.expiry != 0) engine.desk.loop.CancelTask(watch.expiry);
  watch.expiry = 0;
  if (watch.ignored.empty()) return;
  const auto next = std::min_element(
      watch.ignored.begin(), watch.ignored.end(),
      [](const FloodWatch::Ignored& a, const FloodWatch::Ignored& b) { return a.until < b.until; });
  watch.expiry = engine.desk.loop.PostTaskAt(next->until, [&engine] {
    engine.flood.expiry = 0;
    ExpireFloodIgnores(engine);
  });
}

}  // namespace

bool FloodTrips(Engine& engine, const std::string& speaker) {
  const RobotExtras& x = engine.extras;
  if (!x.flood_ignore_on()) return false;
  FloodWatch& watch = engine.flood;
  const TimePoint now = engine.desk.loop.Now();
  const std::string key = UpperCp1252(speaker);
  std::deque<TimePoint>& times = watch.recent[key];
  times.push_back(now);
  while (now - times.front() >= Seconds(x.flood_seconds)) times.pop_front();
  if (static_cast<int>(times.size()) <= x.flood_lines) return false;

  watch.recent.erase(key);
  // A member can trip only while off List7, so an earlier cool-down of theirs was ended
  // by the operator: this one takes its place.
  std::erase_if(watch.ignored,
                [&](const FloodWatch::Ignored& i) { return UpperCp1252(i.name) == key; });
  engine.server.List7.AddItem(speaker);
  watch.ignored.push_back({speaker, now + Seconds(x.flood_cooldown)});
  PostExpiry(engine);
  TellMember(engine, speaker,
             "too many requests, ignored for " + std::to_string(x.flood_cooldown) + " seconds");
  return true;
}

void ExpireFloodIgnores(Engine& engine) {
  FloodWatch& watch = engine.flood;
  const TimePoint now = engine.desk.loop.Now();
  std::erase_if(watch.ignored, [&](const FloodWatch::Ignored& i) {
    if (i.until > now) return false;
    TakeOffBanList(engine, i.name);
    return true;
  });
  PostExpiry(engine);
}

void EndFloodIgnores(Engine& engine) {
  FloodWatch& watch = engine.flood;
  for (const FloodWatch::Ignored& i : watch.ignored) TakeOffBanList(engine, i.name);
  watch.ignored.clear();
  watch.recent.clear();
  PostExpiry(engine);
}

void CancelFloodExpiry(Engine& engine) {
  if (engine.flood.expiry != 0) engine.desk.loop.CancelTask(engine.flood.expiry);
  engine.flood.expiry = 0;
}

}  // namespace zorv
