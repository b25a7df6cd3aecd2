// The whole robot on the simulated client, in virtual time, over a timeline the input
// decodes: requests of every form and raw chat lines, joins and leaves, new and dead mails,
// client faults, the operator's clicks, presses, typing and menu picks, and the extras. The
// run is a few virtual minutes at most, so one input takes milliseconds. Checks: every line
// of the event stream is strict JSON; no mail is forwarded to a member who did not ask for
// a mail by name in the room, nor more forwards than the member's requests; no list or
// search results go to a member who did not ask for a list or a search.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/robot_world.h"
#include "app/soak/scenario_toml.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/screen_name.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "sim/scenario.h"

namespace {

using zorv::sim::ScenarioEvent;
using Json = nlohmann::json;

constexpr double kLongestRun = 240;  // virtual seconds
constexpr std::size_t kMostEvents = 48;
constexpr char kRobot[] = "ZorvBot";

constexpr std::array<std::string_view, 6> kMembers = {"Alice", "Bob", "Carol", "Dave", "Eve", "Mo"};
constexpr std::array<std::string_view, 8> kSubjects = {
    "Elvis - live 1977", "Queen - Wembley", "Forward thinking", "America Online",
    "Subject: none",     "OK",              "Caf\xE9 \x95 3",   "Send"};
constexpr std::array<std::string_view, 6> kClientActions = {"close-room", "open-room", "sign-off",
                                                            "sign-on",    "quit",      "start"};
constexpr std::array<std::string_view, 20> kClicks = {
    "Server.Picture13", "Server.Picture16", "Server.Picture13", "Server.Picture16",
    "Server.Label8",    "Form2.Label1",     "Heeh.Label8",      "Heeh.Label11",
    "Chat.Panel3D3",    "Bust.Picture1",    "Bust.Picture3",    "Server.Picture19",
    "Server.List6",     "Server.List7",     "Server.List3",     "Server.List2",
    "Server.Text3",     "Chat.Text2",       "Bust.Text1",       "Server.Nothing"};
constexpr std::array<std::string_view, 30> kMenus = {
    "gdhdfhdfh", "jhgdgff",       "min1",          "min3",          "min5",
    "itemFlashMail", "itemNewMail", "fgsdfgsfhsd",  "itemMChat",     "Notchat",
    "itemIM",    "itemFairQueue", "itemMemberCap", "itemQueueStatus", "itemSelfRemoval",
    "itemPosition", "itemFlood",  "Ignor",         "wwwww",         "gjsdhfs",
    "gsdfgsdfg", "shsfghsfgh",    "iAdvertise",    "fdgsdfgdsfg",   "gddfhdfhdfg",
    "ipause",    "Unpause",       "Pause",         "Rest Server",   "Custom"};

template <typename T, std::size_t N>
std::string Pick(FuzzedDataProvider& in, const std::array<T, N>& items) {
  return std::string(items[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)]);
}

// A member's name as a speaker may write it: in other letter cases, with blanks between.
std::string NameVariant(FuzzedDataProvider& in, std::string name) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 1:
      return zorv::UpperCp1252(name);
    case 2:
      return zorv::LowerCp1252(name);
    case 3:
      return name.insert(1, " ");
    default:
      return name;
  }
}

// A line a member says: a request of some form, or anything at all.
std::string LineText(FuzzedDataProvider& in) {
  std::string prefix = "!" + NameVariant(in, kRobot);
  if (in.ConsumeBool()) prefix += " ";
  const auto any = [&] { return in.ConsumeRandomLengthString(24); };
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
    case 1:
      return prefix + " send " + std::to_string(in.ConsumeIntegralInRange(-1, 9));
    case 2:
      return prefix + " SEND LIST";
    case 3:
      return prefix + " find " + any();
    case 4:
      return prefix + " send " + any();
    case 5:
      return prefix + Pick(in, std::array<std::string_view, 4>{" remove", " queue", " remove 1",
                                                               " help"});
    case 6:
      return prefix + any();
    default:
      return any();
  }
}

zorv::sim::Scenario Decode(FuzzedDataProvider& in) {
  zorv::sim::Scenario s;
  s.seed = in.ConsumeIntegralInRange<long>(1, 1000);
  s.duration = in.ConsumeIntegralInRange(30, static_cast<int>(kLongestRun));
  zorv::sim::ScenarioClient& client = s.client.emplace();
  client.generation = in.ConsumeBool() ? 3 : 25;
  client.screen_name = kRobot;
  client.in_room = in.ConsumeIntegralInRange(0, 7) != 0;
  client.latency_min = in.ConsumeIntegralInRange(1, 50) / 100.0;
  client.latency_max = client.latency_min + in.ConsumeIntegralInRange(0, 300) / 100.0;
  if (in.ConsumeIntegralInRange(0, 3) == 0) {
    client.spike_chance = in.ConsumeIntegralInRange(1, 100) / 1000.0;
    client.spike_latency = in.ConsumeIntegralInRange(1, 60);
  }
  if (in.ConsumeIntegralInRange(0, 7) == 0) client.never_opens.push_back(
      Pick(in, std::to_array<std::string_view>({"mail", "forward", "compose", "mailbox", "im",
                                                "profile"})));

  zorv::sim::ScenarioRobot& extras = s.robot;
  extras.fair_queue = in.ConsumeBool();
  extras.member_cap = in.ConsumeIntegralInRange(0, 3);
  extras.self_removal = in.ConsumeBool();
  extras.queue_status = in.ConsumeBool();
  extras.position_feedback = in.ConsumeBool();
  if (in.ConsumeBool()) {
    extras.flood_lines = in.ConsumeIntegralInRange(2, 6);
    extras.flood_seconds = in.ConsumeIntegralInRange(2, 20);
    extras.flood_cooldown = in.ConsumeIntegralInRange(5, 60);
  }

  for (int n = in.ConsumeIntegralInRange(1, 6); n > 0; --n) {
    zorv::sim::ScenarioMail& mail = s.mails.emplace_back();
    mail.subject = Pick(in, kSubjects) + " #" + std::to_string(s.mails.size());
    mail.box = static_cast<zorv::sim::MailBox>(in.ConsumeIntegralInRange(0, 2));
    mail.dead = in.ConsumeIntegralInRange(0, 4) == 0;
  }
  for (int n = in.ConsumeIntegralInRange(1, 4); n > 0; --n) {
    zorv::sim::ScenarioMember& member = s.members.emplace_back();
    member.name = std::string(kMembers[s.members.size() - 1]);
    member.in_room = in.ConsumeIntegralInRange(0, 4) != 0;
    member.mailbox = in.ConsumeIntegralInRange(0, 4) == 0 ? zorv::sim::MailboxState::kFull
                                                          : zorv::sim::MailboxState::kOk;
    member.ims = static_cast<zorv::sim::ImState>(in.ConsumeIntegralInRange(0, 2));
  }

  // The operator gets the mail and starts, unless the input says otherwise.
  double t = 0;
  if (in.ConsumeIntegralInRange(0, 7) != 0) {
    ScenarioEvent get;
    get.at = 1;
    get.kind = ScenarioEvent::Kind::kClick;
    get.target = "Server.Picture16";
    s.events.push_back(get);
    ScenarioEvent start;
    start.at = in.ConsumeIntegralInRange(2, 12);
    start.kind = ScenarioEvent::Kind::kClick;
    start.target = "Server.Picture13";
    s.events.push_back(start);
    t = start.at;
  }
  while (in.remaining_bytes() > 0 && s.events.size() < kMostEvents) {
    t += in.ConsumeIntegralInRange(0, 2000) / 100.0;
    if (t >= s.duration) break;
    ScenarioEvent e;
    e.at = t;
    const auto member = [&] { return std::string(kMembers[in.ConsumeIntegralInRange<std::size_t>(0, s.members.size() - 1)]); };
    switch (in.ConsumeIntegralInRange(0, 15)) {
      case 0:
        e.kind = ScenarioEvent::Kind::kJoin;
        e.who = member();
        break;
      case 1:
        e.kind = ScenarioEvent::Kind::kLeave;
        e.who = member();
        break;
      case 2:
        e.kind = ScenarioEvent::Kind::kMail;
        e.mail.subject = Pick(in, kSubjects) + " new";
        e.mail.box = static_cast<zorv::sim::MailBox>(in.ConsumeIntegralInRange(0, 2));
        e.mail.dead = in.ConsumeBool();
        break;
      case 3:
        e.kind = ScenarioEvent::Kind::kClient;
        e.text = Pick(in, kClientActions);
        break;
      case 4:
      case 5:
        e.kind = ScenarioEvent::Kind::kClick;
        e.target = Pick(in, kClicks);
        if (e.target.find(".List") != std::string::npos && in.ConsumeBool()) e.item = member();
        break;
      case 6:
        e.kind = in.ConsumeBool() ? ScenarioEvent::Kind::kPress : ScenarioEvent::Kind::kDblClick;
        e.target = Pick(in, kClicks);
        if (e.kind == ScenarioEvent::Kind::kDblClick) e.item = member();
        break;
      case 7:
        e.kind = ScenarioEvent::Kind::kType;
        e.target = Pick(in, kClicks);
        // A decoration or console text may address the robot too.
        e.text = in.ConsumeBool() ? LineText(in) : in.ConsumeRandomLengthString(24);
        e.enter = in.ConsumeBool();
        break;
      case 8:
      case 9:
        e.kind = ScenarioEvent::Kind::kMenu;
        e.target = Pick(in, kMenus);
        break;
      default:
        e.kind = ScenarioEvent::Kind::kSay;
        e.who = NameVariant(in, member());
        e.text = LineText(in);
        break;
    }
    s.events.push_back(e);
  }
  return s;
}

// What each member asked for in the room, by the service's form of their name.
struct Asked {
  int sends = 0;
  bool list_or_find = false;
};

[[noreturn]] void Fail(const std::string& what, const std::string& stream,
                       const std::string& toml) {
  std::fprintf(stderr, "%s\n--- scenario\n%s\n--- events\n%s\n", what.c_str(), toml.c_str(),
               stream.c_str());
  std::abort();
}

void Check(const std::string& stream, const std::string& toml) {
  const std::string robot_key = zorv::UpperCp1252(std::string("!") + kRobot);
  std::map<std::string, Asked> asked;
  std::map<std::string, int> forwards;
  std::istringstream lines(stream);
  std::string line;
  while (std::getline(lines, line)) {
    Json event;
    try {
      event = Json::parse(line);
    } catch (const Json::exception& error) {
      Fail(std::string("an event line is not strict JSON: ") + error.what() + "\n" + line, stream,
           toml);
    }
    const std::string type = event.value("type", "");
    if (type == "room") {
      const std::string who = zorv::Utf8ToCp1252(event.value("who", ""));
      const std::string text = zorv::UpperCp1252(zorv::Utf8ToCp1252(event.value("text", "")));
      // A request starts with "!" and the robot's name, in any letter case.
      if (!text.starts_with(robot_key) || who.empty()) continue;
      Asked& a = asked[zorv::ScreenNameKey(who)];
      if (text.find("SEND") != std::string::npos) ++a.sends;
      if (text.find("LIST") != std::string::npos || text.find("FIND") != std::string::npos) {
        a.list_or_find = true;
      }
    } else if (type == "mail") {
      for (const Json& to : event.value("to", Json::array())) {
        const std::string key = zorv::ScreenNameKey(zorv::Utf8ToCp1252(to.get<std::string>()));
        const Asked& a = asked[key];
        if (event.contains("forwarded")) {
          if (++forwards[key] > a.sends) {
            Fail("a mail was forwarded without a request of its recipient:\n" + line, stream, toml);
          }
        } else if (!a.list_or_find) {
          Fail("a list or search results went to someone who did not ask:\n" + line, stream, toml);
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The run plays the scenario as written out and loaded again, as `zorv simulate` would.
  const std::string toml = zorv::soak::ScenarioToToml(Decode(in));
  zorv::sim::ScenarioLoadResult loaded = zorv::sim::LoadScenarioText(toml, "fuzz.toml");
  if (!loaded.scenario) return 0;  // a text the loader refuses (the loader's own target)

  static const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("zorv-fuzz-robot-" + std::to_string(getpid()));
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  std::filesystem::create_directories(scratch, ignored);

  std::ostringstream stream;
  {
    zorv::Settings settings;
    settings.data_dir = scratch.string();
    zorv::EventLoop loop(zorv::ClockKind::kVirtual, settings);
    zorv::HeadlessFrontEnd front_end;
    zorv::RobotWorld run(*loaded.scenario, loop, settings, front_end);
    run.world().recorder().set_keep_records(false);
    run.world().recorder().StreamTo(&stream);
    const auto end = zorv::Seconds(loaded.scenario->duration);
    run.PostStart();
    loop.PostTaskAt(end, [&loop] { loop.Quit(); });
    loop.RunUntil(end);
  }
  Check(stream.str(), toml);
  return 0;
}
