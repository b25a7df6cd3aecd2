#include "app/status_link.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "client/chat_room.h"
#include "client/window_locator.h"
#include "platform/text.h"
#include "robot/robot.h"
#include "status/bearer_token.h"
#include "status/listen_address.h"

namespace zorv {
namespace {

constexpr std::size_t kRoomLinesKept = 50;
constexpr std::size_t kNotesKept = 50;
// The page's clock and counters move on at least this often without any change.
constexpr Duration kRepublishEvery = Seconds(1);

void Keep(std::deque<nlohmann::json>& lines, nlohmann::json line, std::size_t most) {
  lines.push_back(std::move(line));
  while (lines.size() > most) lines.pop_front();
}

// The subject of mail `number` as the mail list holds it ("( 3) Subject"), or "".
std::string ListedSubject(const ListBox& mail_list, const std::string& number) {
  int index = -1;
  const auto [end, failed] = std::from_chars(number.data(), number.data() + number.size(), index);
  if (failed != std::errc() || end != number.data() + number.size() || index < 0) return {};
  const std::string entry = mail_list.List(index);
  const std::size_t close = entry.find(") ");
  return close == std::string::npos ? std::string() : entry.substr(close + 2);
}

nlohmann::json SendQueue(const Robot& robot) {
  nlohmann::json entries = nlohmann::json::array();
  int place = 0;
  for (const std::string& entry : robot.server.List3.items()) {
    const SendEntry send = SendEntry::Parse(entry);
    const std::string& member = send.member;
    const std::string& number = send.argument;
    entries.push_back({{"place", ++place},
                       {"member", Cp1252ToUtf8(member)},
                       {"request", Cp1252ToUtf8(entry)},
                       {"number", Cp1252ToUtf8(number)},
                       {"subject", Cp1252ToUtf8(ListedSubject(robot.server.List2, number))}});
  }
  return entries;
}

nlohmann::json ListQueue(const Robot& robot) {
  nlohmann::json entries = nlohmann::json::array();
  int place = 0;
  for (const std::string& member : robot.server.List4.items()) {
    entries.push_back({{"place", ++place}, {"member", Cp1252ToUtf8(member)}});
  }
  return entries;
}

nlohmann::json FindQueue(const Robot& robot) {
  nlohmann::json entries = nlohmann::json::array();
  int place = 0;
  for (const std::string& entry : robot.server.List5.items()) {
    const std::size_t semicolon = entry.find(';');
    entries.push_back({{"place", ++place},
                       {"member", Cp1252ToUtf8(entry.substr(0, semicolon))},
                       {"term", semicolon == std::string::npos
                                    ? ""
                                    : Cp1252ToUtf8(entry.substr(semicolon + 1))}});
  }
  return entries;
}

nlohmann::json Texts(const ListBox& list) {
  nlohmann::json texts = nlohmann::json::array();
  for (const std::string& item : list.items()) texts.push_back(Cp1252ToUtf8(item));
  return texts;
}

// The menu's items by name, as the state dump names them: the robot's settings are their
// check marks.
void AddMenuSettings(const MenuItem& item, nlohmann::json& out) {
  if (!item.is_separator()) {
    out[item.name()] = {{"caption", Cp1252ToUtf8(item.caption)},
                        {"checked", item.checked},
                        {"enabled", item.enabled}};
  }
  for (const auto& child : item.items()) AddMenuSettings(*child, out);
}

std::string RunState(const Robot& robot) {
  if (robot.server.Label11.caption != "1") return "stopped";
  return robot.server.Label20.caption == "  Un" ? "paused" : "running";
}

}  // namespace

StatusLink::StatusLink(EventLoop& loop, Robot& robot) : loop_(loop), robot_(robot) {}

StatusLink::~StatusLink() { Stop(); }

bool StatusLink::Start(const StatusOptions& options, std::ostream& err) {
  std::string error;
  const std::optional<status::ListenAddress> address =
      status::ParseListenAddress(options.address.value_or(""), error);
  if (!address) {
    err << "zorv: --status: " << error << "\n";
    return false;
  }
  status::StatusServerOptions server_options{*address, std::nullopt};
  if (options.token_file) {
    server_options.token = status::ReadTokenFile(*options.token_file, error);
    if (!server_options.token) {
      err << "zorv: --status-token: " << error << "\n";
      return false;
    }
  }
  PublishNow();
  if (!server_.Start(server_options, error)) {
    err << "zorv: --status: " << error << "\n";
    return false;
  }
  started_ = true;
  err << "zorv: status page on http://" << address->host << ":" << server_.port() << "/\n";
  const auto tick = [this](auto& self) -> void {
    PublishNow();
    tick_task_ = loop_.PostTask(kRepublishEvery, [self] { self(self); });
  };
  tick_task_ = loop_.PostTask(kRepublishEvery, [tick] { tick(tick); });
  return true;
}

void StatusLink::Stop() {
  if (!started_) return;
  started_ = false;
  loop_.CancelTask(tick_task_);
  loop_.CancelTask(publish_task_);
  publish_task_ = 0;
  server_.Stop();
}

void StatusLink::OnRecord(const sim::EventRecorder::Record& record) {
  const std::string type = record.event.value("type", "");
  if (type == "note") {
    ++metrics_.notes;
    Keep(notes_, {{"t", record.t}, {"text", record.event.value("text", "")}}, kNotesKept);
  } else if (type == "mail") {
    ++metrics_.mails_sent;
  } else if (type == "room") {
    Keep(room_lines_,
         {{"t", record.t}, {"who", record.event.value("who", "")},
          {"text", record.event.value("text", "")}},
         kRoomLinesKept);
  }
  hub_.Broadcast(type, record.event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  PublishSoon();
}

StatusLink::Minute& StatusLink::ThisMinute() {
  return minutes_[static_cast<std::int64_t>(std::floor(loop_.NowSeconds() / 60))];
}

void StatusLink::RequestHeard(RequestKind kind, std::string_view member,
                              std::string_view argument, std::string_view refused) {
  ++ThisMinute().heard;
  if (!refused.empty()) {
    ++ThisMinute().refused;
    ++metrics_.requests[{std::string(RequestKindName(kind)), "refused"}];
  } else {
    heard_at_[{kind, QueueEntryText(kind, member, argument)}] = loop_.NowSeconds();
  }
  PublishSoon();
}

void StatusLink::RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                              std::string_view) {
  ++metrics_.requests[{std::string(RequestKindName(kind)), std::string(RequestEndName(end))}];
  if (end == RequestEnd::kServed) ++ThisMinute().served;
  const auto heard = heard_at_.find({kind, std::string(entry)});
  if (heard != heard_at_.end()) {
    if (end != RequestEnd::kCleared) metrics_.CountServeSeconds(loop_.NowSeconds() - heard->second);
    heard_at_.erase(heard);
  }
  PublishSoon();
}

void StatusLink::PublishSoon() {
  if (!started_ || publish_task_ != 0) return;
  publish_task_ = loop_.PostTask(Duration::zero(), [this] {
    publish_task_ = 0;
    PublishNow();
  });
}

nlohmann::json StatusLink::BuildState() {
  Robot& robot = robot_;
  nlohmann::json minutes = nlohmann::json::array();
  if (!minutes_.empty()) {
    // Every minute from the first with a request to now, the quiet ones as zeros.
    const std::int64_t last = static_cast<std::int64_t>(std::floor(loop_.NowSeconds() / 60));
    for (std::int64_t m = minutes_.begin()->first; m <= last; ++m) {
      const auto it = minutes_.find(m);
      const Minute counts = it == minutes_.end() ? Minute{} : it->second;
      minutes.push_back(
          {{"minute", m}, {"heard", counts.heard}, {"served", counts.served}, {"refused", counts.refused}});
    }
  }
  nlohmann::json settings = nlohmann::json::object();
  for (const auto& menu : robot.menu_form.form.menus()) AddMenuSettings(*menu, settings);
  const RobotExtras& x = robot.engine.extras;
  settings["extras"] = {{"fair_queue", x.fair_queue},
                        {"member_cap", x.member_cap},
                        {"position_feedback", x.position_feedback},
                        {"self_removal", x.self_removal},
                        {"queue_status", x.queue_status},
                        {"flood_lines", x.flood_lines},
                        {"flood_seconds", x.flood_seconds},
                        {"flood_cooldown", x.flood_cooldown}};
  return {
      {"version", version_},
      {"time", loop_.NowSeconds()},
      {"run", RunState(robot)},
      {"room", Cp1252ToUtf8(ReadWindowText(robot.desk, FindChatRoom(robot.desk)))},
      {"screen_name", Cp1252ToUtf8(GetScreenName(robot.desk))},
      {"queues", {{"send", SendQueue(robot)}, {"list", ListQueue(robot)}, {"find", FindQueue(robot)}}},
      {"served", Texts(robot.server.List1)},
      {"bans", Texts(robot.server.List7)},
      {"counters",
       {{"requests_to_serve", robot.form3.Label5.caption},
        {"requests_for_list", robot.form3.Label6.caption},
        {"total_served", robot.form3.Label7.caption},
        {"clock", robot.form3.Label8.caption}}},
      {"settings", std::move(settings)},
      {"room_lines", nlohmann::json(room_lines_)},
      {"notes", nlohmann::json(notes_)},
      {"uncertain", uncertain_},
      {"minutes", std::move(minutes)},
  };
}

void StatusLink::SetUncertain(nlohmann::json requests) {
  uncertain_ = std::move(requests);
  PublishSoon();
}

void StatusLink::PublishNow() {
  ++version_;
  metrics_.queue_length["send"] = static_cast<std::uint64_t>(robot_.server.List3.ListCount());
  metrics_.queue_length["list"] = static_cast<std::uint64_t>(robot_.server.List4.ListCount());
  metrics_.queue_length["find"] = static_cast<std::uint64_t>(robot_.server.List5.ListCount());
  auto snapshot = std::make_shared<status::StatusSnapshot>();
  snapshot->version = version_;
  snapshot->state_json =
      BuildState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  snapshot->metrics_text = status::FormatPrometheus(metrics_);
  hub_.Publish(std::move(snapshot));
  hub_.Broadcast("state", "{\"version\":" + std::to_string(version_) + "}");
}

}  // namespace zorv
