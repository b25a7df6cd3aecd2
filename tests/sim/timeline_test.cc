#include "sim/timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/timer.h"
#include "sim/timeline_cursor.h"

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;
using Kind = ScenarioEvent::Kind;

ScenarioEvent Event(double at, Kind kind, std::string who, std::string text) {
  ScenarioEvent event;
  event.at = at;
  event.kind = kind;
  event.who = std::move(who);
  event.text = std::move(text);
  return event;
}

void ExpectSame(const ScenarioEvent& a, const ScenarioEvent& b) {
  EXPECT_EQ(a.at, b.at);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.who, b.who);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.target, b.target);
  EXPECT_EQ(a.item, b.item);
  EXPECT_EQ(a.enter, b.enter);
  EXPECT_EQ(a.mail.subject, b.mail.subject);
  EXPECT_EQ(a.mail.box, b.mail.box);
  EXPECT_EQ(a.mail.dead, b.mail.dead);
  EXPECT_EQ(a.line, b.line);
  EXPECT_EQ(a.number, b.number);
}

TEST(TimelineTest, EveryEventReadsBackWhole) {
  std::vector<ScenarioEvent> events;
  events.push_back(Event(0.5, Kind::kSay, "Alice", "!ZorvBot send 3"));
  events.push_back(Event(0.5, Kind::kSay, "Alice", std::string("a NUL \0 inside", 14)));
  events.push_back(Event(1, Kind::kJoin, "Bob", ""));
  ScenarioEvent mail = Event(2, Kind::kMail, "", "");
  mail.mail = {"Caf\xE9 - Live", MailBox::kBoth, true};
  events.push_back(mail);
  ScenarioEvent pick = Event(3, Kind::kDblClick, "", "");
  pick.target = "Server.List7";
  pick.item = "Bob";
  events.push_back(pick);
  ScenarioEvent empty_item = pick;
  empty_item.item = "";  // an empty item is not the same as none
  events.push_back(empty_item);
  ScenarioEvent type = Event(4, Kind::kType, "", std::string(100000, 'x'));
  type.target = "Bust.Text1";
  type.enter = true;
  type.line = 1234;
  type.number = 77;
  events.push_back(type);
  events.push_back(Event(5, Kind::kMenu, "", ""));

  Timeline timeline;
  for (const ScenarioEvent& event : events) timeline.push_back(event);
  ASSERT_EQ(timeline.size(), events.size());
  const Timeline copy = timeline;
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(timeline[i], events[i]);
    ExpectSame(copy[i], events[i]);
  }
  EXPECT_FALSE(timeline[4].item->empty());
  EXPECT_FALSE(timeline[0].item.has_value());
}

TEST(TimelineTest, SortingKeepsTheOrderOfEventsAtEqualTimes) {
  Timeline timeline;
  for (const auto& [at, text] : std::vector<std::pair<double, std::string>>{
           {3, "a"}, {1, "b"}, {3, "c"}, {1, "d"}, {2, "e"}, {1, "f"}}) {
    timeline.push_back(Event(at, Kind::kSay, "Al", text));
  }
  timeline.SortByTime();
  std::vector<std::string> order;
  for (const ScenarioEvent& event : timeline) order.push_back(event.text);
  EXPECT_THAT(order, ElementsAre("b", "d", "f", "e", "a", "c"));
}

// The same world of tasks, a timer and timeline events, with the timeline fed by a cursor
// or posted whole at the start: both run everything in the same order.
std::vector<std::string> RunWorld(bool cursor) {
  Settings settings;
  EventLoop loop(ClockKind::kVirtual, settings);
  std::vector<std::string> log;
  const auto note = [&](std::string what) {
    log.push_back(what + "@" + std::to_string(loop.NowSeconds()));
  };
  Timeline timeline;
  for (double at : {1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 3.0}) {
    timeline.push_back(Event(at, Kind::kSay, "", std::to_string(timeline.size())));
  }
  const std::function<void(const ScenarioEvent&)> run = [&](const ScenarioEvent& event) {
    note("event " + event.text);
    if (event.text == "0") loop.Pause(Seconds(0.6));  // the others due meanwhile run inside
    if (event.text == "2") {
      loop.PostTask(Duration::zero(), [&] { note("posted by 2"); });
      loop.PostTask(Seconds(0.5), [&] { note("posted by 2 for 2.0"); });
    }
    if (event.text == "3") loop.Pause(Seconds(1));
  };
  loop.PostTaskAt(Seconds(1), [&] { note("before at 1"); });
  loop.PostTaskAt(Seconds(2), [&] { note("before at 2"); });
  Timer timer(loop, [&] { note("timer"); });
  timer.set_interval(500);
  timer.set_enabled(true);

  std::unique_ptr<TimelineCursor> feed;
  if (cursor) {
    feed = std::make_unique<TimelineCursor>(loop, timeline, run);
    feed->Start();
  } else {
    for (std::size_t i = 0; i < timeline.size(); ++i) {
      loop.PostTaskAt(Seconds(timeline.at(i)), [&, i] { run(timeline[i]); });
    }
  }
  loop.PostTaskAt(Seconds(1), [&] { note("after at 1"); });
  loop.PostTaskAt(Seconds(2), [&] { note("after at 2"); });
  loop.RunUntil(Seconds(4));
  timer.set_enabled(false);
  return log;
}

TEST(TimelineCursorTest, RunsEventsWhereTasksPostedAtItsStartWould) {
  const std::vector<std::string> fed = RunWorld(true);
  EXPECT_EQ(fed, RunWorld(false));
  EXPECT_EQ(std::count_if(fed.begin(), fed.end(),
                          [](const std::string& s) { return s.rfind("event", 0) == 0; }),
            7);
}

TEST(TimelineCursorTest, AnEventStillWaitingWhenTheCursorGoesNeverRuns) {
  Settings settings;
  EventLoop loop(ClockKind::kVirtual, settings);
  Timeline timeline;
  for (double at : {1.0, 2.0, 3.0}) timeline.push_back(Event(at, Kind::kSay, "", ""));
  int ran = 0;
  auto cursor = std::make_unique<TimelineCursor>(loop, timeline,
                                                 [&](const ScenarioEvent&) { ++ran; });
  cursor->Start();
  loop.RunUntil(Seconds(1.5));
  EXPECT_EQ(ran, 1);
  cursor.reset();
  loop.RunUntil(Seconds(10));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(loop.NextTasks(5).empty());
}

}  // namespace
}  // namespace zorv::sim
