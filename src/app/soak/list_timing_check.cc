#include "app/soak/list_timing_check.h"

#include <fmt/format.h>

#include "platform/screen_name.h"
#include "platform/text.h"

namespace zorv::soak {
namespace {

// The notice tick's interval: the countdown moves by one each time.
constexpr double kNoticeSeconds = 50;
// Beyond the countdown: the notice tick's own pauses and lines, with serving steps run
// between them, at the client's slowest.
constexpr double kSlack = 60;

std::string Text(const nlohmann::json& event, const char* key) {
  return Utf8ToCp1252(event.value(key, std::string()));
}

}  // namespace

ListTimingCheck::ListTimingCheck(const SoakPlan& plan, const Robot& robot, Report report)
    : robot_(robot), report_(std::move(report)) {
  // A client that never opens the windows a list mailing needs never mails it.
  bool needed_window_missing = false;
  if (plan.scenario.client) {
    for (const std::string& kind : plan.scenario.client->never_opens) {
      if (kind == "compose" || kind == "mailbox") needed_window_missing = true;
    }
  }
  applies_ = !needed_window_missing && !plan.data_dir_unwritable &&
             plan.hostile_file == SoakPlan::HostileFile::kNone;
}

// One list period: the countdown's start for the checked timing item, in notice ticks
// ("Send List as Asked" mails at the next serving tick).
double ListTimingCheck::Bound() const {
  const MenuForm& menu = robot_.menu_form;
  const MenuItem* minutes[] = {&menu.min1, &menu.min2, &menu.min3, &menu.min4, &menu.min5};
  int ticks = 1;
  for (int i = 0; i < 5; ++i) {
    if (minutes[i]->checked) ticks = i + 1;
  }
  return ticks * kNoticeSeconds + kSlack;
}

// Adds the serving time since the last record to everybody waiting.
void ListTimingCheck::Count(double until) {
  const double from = counted_to_;
  if (serving_ && until > from) {
    for (auto& [key, waiting] : waiting_) {
      if (!waiting.mailed) waiting.serving += until - from;
    }
  }
  counted_to_ = std::max(counted_to_, until);
}

void ListTimingCheck::OnRecord(double t, const nlohmann::json& event) {
  if (!applies_) return;
  Count(t);
  const std::string type = event.value("type", std::string());
  if (type == "mail" && !event.contains("forwarded") &&
      Text(event, "subject").find(" mail list") != std::string::npos && event.contains("to")) {
    for (const auto& name : event["to"]) {
      const auto it = waiting_.find(ScreenNameKey(Utf8ToCp1252(name.get<std::string>())));
      if (it != waiting_.end()) it->second.mailed = true;
    }
  } else if (type == "note" && Text(event, "text").starts_with("The mail list was not sent")) {
    for (auto& [key, waiting] : waiting_) waiting.serving = 0;
  } else if (type == "note" && Text(event, "text").starts_with("Mail preferences not set")) {
    // The client keeps sent mails open: the robot cannot tell a part went.
    applies_ = false;
    return;
  }

  // The queue as it is now: who joined it, who left it.
  std::map<std::string, Waiting> now;
  for (const std::string& member : robot_.server.List4.items()) {
    const std::string key = ScreenNameKey(member);
    const auto it = waiting_.find(key);
    now[key] = it == waiting_.end() ? Waiting{} : it->second;
  }
  waiting_ = std::move(now);

  const double bound = Bound();
  for (auto& [key, waiting] : waiting_) {
    if (waiting.mailed || waiting.reported || waiting.serving <= bound) continue;
    waiting.reported = true;
    report_(t, fmt::format("{} waited {:.0f} s of serving for the list (countdown \"{}\"), more "
                           "than one list period",
                           Cp1252ToUtf8(key), waiting.serving,
                           Cp1252ToUtf8(robot_.server.Label25.caption)));
  }
  // Serving again after a pause or a stop begins a new period: the notice timer starts its
  // interval anew.
  const bool running = robot_.server.Label11.caption == "1" && robot_.server.Timer2.enabled();
  if (running && !running_) {
    for (auto& [key, waiting] : waiting_) waiting.serving = 0;
  }
  running_ = running;
  // Once the countdown is at "0" the list waits for the serving tick, which may serve a SEND
  // and a search first; and a notice tick at work lasts as long as the serving steps run
  // between its lines: neither is time of the countdown's.
  serving_ = running && !robot_.IsMailListBuildHoldingServing() &&
             robot_.server.Label25.caption != "0" && !robot_.server.Timer2.running();
}

void ListTimingCheck::Finish(double end_time) { OnRecord(end_time, nlohmann::json::object()); }

}  // namespace zorv::soak
