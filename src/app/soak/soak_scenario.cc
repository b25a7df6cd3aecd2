#include "app/soak/soak_scenario.h"

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/text.h"

namespace zorv::soak {
namespace {

constexpr std::string_view kScreenName = "ZorvBot";
constexpr std::string_view kProbe = "Probe";

constexpr std::array<std::string_view, 20> kNames = {
    "Alice", "Bob",   "Carol", "Dave",  "Eve",  "Frank", "Grace",   "Heidi",  "Ivan", "Judy",
    "Karl",  "Lena",  "Mike",  "Nina",  "Olga", "Pete",  "Quentin", "Rupert", "Sue",  "Tom"};

constexpr std::array<std::string_view, 12> kSubjects = {
    "Elvis - live 1977",        "Queen - Wembley",       "Doors - LA Woman",
    "Prince - 1999",            "Miles Davis - Kind of Blue", "Nirvana - Unplugged",
    "Bob Marley - Exodus",      "Pink Floyd - Animals",  "Aretha Franklin - Respect",
    "Johnny Cash - Folsom",     "David Bowie - Low",     "Caf\xE9 del Mar \x95 vol 3"};

// Subjects whose text is also the text of a window or a label the robot looks for.
constexpr std::array<std::string_view, 12> kHostileSubjects = {
    "Forward thinking",   "Subject: none",  "Error in the matrix", "Get a Member's Profile of me",
    "Send",               "To:",            "America Online",      "Welcome, ZorvBot!",
    "Keep As New",        "OK",             "Read",                "Open"};

constexpr std::array<std::string_view, 6> kFindTerms = {"elvis", "QUEEN", "live", "forward",
                                                        "zzz",   "e"};

constexpr std::array<std::string_view, 8> kChatter = {
    "hi all", "lol", "anyone got the Queen one?", "brb", "ZorvBot rocks",
    "send me stuff", "!", "thanks ZorvBot, great stuff"};

class Generator {
 public:
  Generator(std::uint64_t seed, double duration) : random_(seed * 0x9E3779B97F4A7C15ULL + 1) {
    plan_.scenario.seed = static_cast<long>(seed & 0x7FFFFFFFFFFFFFFFULL);
    plan_.scenario.duration = duration;
  }

  SoakPlan Make();

 private:
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))];
  }

  double duration() const { return plan_.scenario.duration; }
  sim::ScenarioEvent& Add(double at, sim::ScenarioEvent::Kind kind) {
    sim::ScenarioEvent& event = events_.emplace_back();
    event.at = at;
    event.kind = kind;
    return event;
  }
  void Say(double at, const std::string& who, std::string text) {
    sim::ScenarioEvent& event = Add(at, sim::ScenarioEvent::Kind::kSay);
    event.who = who;
    event.text = std::move(text);
  }
  void Click(double at, std::string target) {
    Add(at, sim::ScenarioEvent::Kind::kClick).target = std::move(target);
  }
  void Menu(double at, std::string item) {
    Add(at, sim::ScenarioEvent::Kind::kMenu).target = std::move(item);
  }
  void Client(double at, std::string action) {
    Add(at, sim::ScenarioEvent::Kind::kClient).text = std::move(action);
  }

  void MakeClient();
  void MakeMembersAndMails();
  void MakeSettings();
  std::string RequestText();
  void MakeRequests(double from, double to);
  void MakeFloods(double from, double to);
  void MakeComings(double from, double to);
  void MakeClientFaults(double from, double to);
  void MakeOperatorMoments(double from, double to);
  void MakeHealing();
  void MakeExtras(double from, double to);
  void MakeHostileMoments(double from, double to);
  void MakeNoticeRests(double started, double to);
  void MakeLateAnswers(double from, double to);
  std::string NameVariant(const std::string& name);

  std::mt19937_64 random_;
  SoakPlan plan_;
  std::deque<sim::ScenarioEvent> events_;  // the timeline as it is drawn
  std::vector<std::string> speakers_;
};

void Generator::MakeClient() {
  sim::ScenarioClient& client = plan_.scenario.client.emplace();
  client.generation = Chance(0.5) ? 3 : 25;
  client.screen_name = std::string(kScreenName);
  client.latency_min = Uniform(0.01, 0.2);
  client.latency_max = client.latency_min + Pick(std::array{0.1, 0.4, 1.0, 2.0, 3.0});
  if (Chance(0.5)) {
    client.spike_chance = Uniform(0.002, 0.03);
    client.spike_latency = Pick(std::array{0.6, 1.6, 2.5, 5.0, 12.0, 31.0, 45.0});
    // A spike past the robot's wait for a window drops whatever request meets it, the
    // fresh one after the other faults too: a fault that never heals.
    if (client.spike_latency >= 30) plan_.lasting_fault = true;
  }
  if (Chance(0.08)) {
    client.never_opens.emplace_back(Pick(std::to_array(sim::kWindowKinds)));
    plan_.lasting_fault = true;
  }
}

void Generator::MakeMembersAndMails() {
  std::vector<std::string_view> names(kNames.begin(), kNames.end());
  std::shuffle(names.begin(), names.end(), random_);
  names.resize(static_cast<std::size_t>(Between(3, 10)));
  for (std::string_view name : names) {
    sim::ScenarioMember& member = plan_.scenario.members.emplace_back();
    member.name = std::string(name);
    member.in_room = Chance(0.85);
    if (Chance(0.12)) member.mailbox = sim::MailboxState::kFull;
    const double ims = Uniform(0, 1);
    member.ims = ims < 0.8 ? sim::ImState::kOn : ims < 0.9 ? sim::ImState::kOff : sim::ImState::kOffline;
    speakers_.push_back(member.name);
  }
  sim::ScenarioMember& probe = plan_.scenario.members.emplace_back();
  probe.name = std::string(kProbe);
  plan_.probe = probe.name;

  const int mails = Between(3, 20);
  for (int i = 0; i < mails; ++i) {
    sim::ScenarioMail& mail = plan_.scenario.mails.emplace_back();
    const std::string_view subject = Chance(0.3) ? Pick(kHostileSubjects) : Pick(kSubjects);
    mail.subject = fmt::format("{} #{}", subject, i);
    mail.box = sim::MailBox::kBoth;
    mail.dead = Chance(0.1);
  }
  plan_.probe_mail = Between(0, mails - 1);
}

void Generator::MakeSettings() {
  // The settings the operator chooses before Get Mail.
  if (Chance(0.35)) Menu(0.5, "itemIM");
  if (Chance(0.2)) Menu(0.6, "Notchat");
  if (Chance(0.7)) {
    Menu(0.7, Pick(std::array<std::string, 6>{"jhgdgff", "min1", "min2", "min3", "min4", "min5"}));
  }
}

std::string Generator::RequestText() {
  const int mails = static_cast<int>(plan_.scenario.mails.size());
  const std::string name = std::string(kScreenName);
  const std::string prefix = Pick(std::array<std::string, 6>{
      "!" + name, "!zorvbot", "!ZORVBOT", "!ZoRvBoT", "!" + name + " ", "!" + name});
  const double kind = Uniform(0, 1);
  const auto spaced = [&](std::string_view word) {
    return std::string(Pick(std::array<std::string_view, 4>{" ", " ", "  ", " \t"})) +
           std::string(word);
  };
  if (kind < 0.45) {
    const std::string verb = Pick(std::array<std::string, 4>{"send", "SEND", "Send", "sEnD"});
    const std::string trail = Pick(std::array<std::string, 3>{"", " ", "   "});
    return prefix + spaced(verb) + " " + std::to_string(Between(0, mails - 1)) + trail;
  }
  if (kind < 0.52) {
    return prefix + " send " +
           Pick(std::array<std::string, 8>{"999", "-1", "1.5", "abc", "", "32768", "2e1", "&H3"});
  }
  if (kind < 0.64) return prefix + spaced(Pick(std::array<std::string, 3>{"send list", "SEND LIST", "send List "}));
  if (kind < 0.76) return prefix + spaced("find ") + std::string(Pick(kFindTerms));
  if (kind < 0.9) {
    return Pick(std::array<std::string, 8>{
        prefix + " send", prefix + " sendlist", prefix + " send-3", prefix + " find", prefix,
        "! " + name + " send 1", "hello " + name + " send 1", "!Zorv send 2"});
  }
  return std::string(Pick(kChatter));
}

void Generator::MakeRequests(double from, double to) {
  const double mean_gap = Uniform(5, 40);
  for (double t = from + Uniform(0, mean_gap); t < to;
       t += std::exponential_distribution<double>(1 / mean_gap)(random_)) {
    Say(t, Pick(speakers_), RequestText());
  }
}

void Generator::MakeFloods(double from, double to) {
  const int floods = Between(0, 3);
  for (int i = 0; i < floods; ++i) {
    const double start = Uniform(from, to);
    const int lines = Between(20, 60);
    const double length = Uniform(1, 3);
    for (int k = 0; k < lines; ++k) {
      Say(start + length * k / lines, Pick(speakers_),
          Chance(0.25) ? RequestText() : std::string(Pick(kChatter)));
    }
  }
}

void Generator::MakeComings(double from, double to) {
  const int comings = Between(0, 6);
  for (int i = 0; i < comings; ++i) {
    const std::string& who = Pick(speakers_);
    const double at = Uniform(from, to);
    sim::ScenarioEvent& leave = Add(at, sim::ScenarioEvent::Kind::kLeave);
    leave.who = who;
    sim::ScenarioEvent& join = Add(std::min(at + Uniform(1, 120), to), sim::ScenarioEvent::Kind::kJoin);
    join.who = who;
  }
  const int arrivals = Between(0, 5);
  for (int i = 0; i < arrivals; ++i) {
    sim::ScenarioEvent& mail = Add(Uniform(from, to), sim::ScenarioEvent::Kind::kMail);
    mail.mail.subject = fmt::format("{} #new{}", Pick(kSubjects), i);
    mail.mail.box = sim::MailBox::kBoth;
    mail.mail.dead = Chance(0.1);
  }
}

void Generator::MakeClientFaults(double from, double to) {
  const int faults = Between(0, 3);
  for (int i = 0; i < faults; ++i) {
    const double at = Uniform(from, to);
    const double back = at + Uniform(0.5, 60);
    switch (Between(0, 2)) {
      case 0:
        Client(at, "sign-off");
        Client(back, "sign-on");
        Client(back + 1, "open-room");
        break;
      case 1:
        Client(at, "quit");
        Client(back, "start");
        Client(back + 1, "sign-on");
        Client(back + 2, "open-room");
        break;
      default:
        Client(at, "close-room");
        Client(back, "open-room");
        break;
    }
    // The operator notices, gets the mail again (the mailbox went with the sign-off) and
    // starts the robot again (the chat hook went with the room).
    const double restart = back + Uniform(5, 20);
    Click(restart, "Server.Picture16");
    Click(restart + Uniform(5, 10), "Server.Picture13");
    Click(restart + Uniform(12, 20), "Server.Picture13");
  }
}

void Generator::MakeOperatorMoments(double from, double to) {
  const int moments = Between(0, 4);
  for (int i = 0; i < moments; ++i) {
    const double at = Uniform(from, to);
    switch (Between(0, 3)) {
      case 0:
        Click(at, "Server.Picture16");  // Get Mail
        break;
      case 1:  // Stop, and Start again soon or much later
        Click(at, "Server.Picture13");
        Click(at + Pick(std::array{Uniform(0.05, 1), Uniform(1, 30)}), "Server.Picture13");
        break;
      case 2:  // Pause and Unpause
        Menu(at, "ipause");
        Menu(at + Uniform(0.05, 60), "ipause");
        break;
      default:  // Stop, Start, then Pause while Start announces itself, and Unpause
        Click(at, "Server.Picture13");
        Click(at + 2, "Server.Picture13");
        Menu(at + 2 + Uniform(0.01, 2), "ipause");
        Menu(at + 30, "ipause");
        break;
    }
  }
}

void Generator::MakeHealing() {
  const double healed = plan_.healed_at;
  // Each does nothing when it is so already.
  Client(healed, "start");
  Client(healed + 1, "sign-on");
  Client(healed + 2, "open-room");
  Menu(healed + 3, "Unpause");
  Click(healed + 5, "Server.Picture16");  // the mailbox may have gone with the client
  plan_.probe_at = healed + 30;
  Say(plan_.probe_at, plan_.probe, fmt::format("!{} send {}", kScreenName, plan_.probe_mail));
}

// Drawn last, so that a seed's other events are the same with the extras as without.
void Generator::MakeExtras(double from, double to) {
  if (!Chance(0.5)) return;
  sim::ScenarioRobot& robot = plan_.scenario.robot;
  robot.fair_queue = Chance(0.7);
  robot.member_cap = Chance(0.5) ? Between(1, 4) : 0;
  robot.queue_status = Chance(0.6);
  if (robot.queue_status) {
    for (int i = Between(1, 6); i > 0; --i) {
      Say(Uniform(from, to), Pick(speakers_), fmt::format("!{} queue", kScreenName));
    }
  }
  // Drawn after the ones above, so that those stay as they were for every seed.
  robot.position_feedback = Chance(0.5);
  robot.self_removal = Chance(0.4);
  if (robot.self_removal) {
    for (int i = Between(1, 4); i > 0; --i) {
      Say(Uniform(from, to), Pick(speakers_),
          Chance(0.5) ? fmt::format("!{} remove", kScreenName)
                      : fmt::format("!{} remove {}", kScreenName, Between(0, 8)));
    }
  }
  if (Chance(0.4)) {
    robot.flood_lines = Between(3, 8);
    robot.flood_seconds = Between(5, 20);
    robot.flood_cooldown = Pick(std::array{30, 120, 300});
    // One member asks faster than that, now and then.
    for (int burst = Between(1, 3); burst > 0; --burst) {
      const double start = Uniform(from, to);
      const std::string who = Pick(speakers_);
      for (int k = robot.flood_lines + Between(0, 6); k >= 0; --k) {
        Say(start + 0.4 * k, who, fmt::format("!{} send {}", kScreenName, Between(0, 20)));
      }
    }
  }
}

// A member's name as a speaker may write it: in other letter cases, with a blank between
// its letters; the service takes each for the member.
std::string Generator::NameVariant(const std::string& name) {
  switch (Between(0, 3)) {
    case 0:
      return UpperCp1252(name);
    case 1:
      return LowerCp1252(name);
    case 2:
      return name.substr(0, 1) + " " + name.substr(1);
    default:
      return name + " ";
  }
}

// Drawn after everything else, so that every seed's earlier draws stay as they were.
void Generator::MakeHostileMoments(double from, double to) {
  if (!Chance(0.5)) return;
  const int mails = static_cast<int>(plan_.scenario.mails.size());
  const std::string robot = std::string(kScreenName);
  // Requests from a member's name written otherwise, and lines that carry a second speaker
  // in their text.
  for (int i = Between(0, 4); i > 0; --i) {
    Say(Uniform(from, to), NameVariant(Pick(speakers_)),
        fmt::format("!{} send {}", robot, Between(0, mails - 1)));
  }
  for (int i = Between(0, 3); i > 0; --i) {
    const std::string other = Pick(speakers_);
    Say(Uniform(from, to), Pick(speakers_),
        Pick(std::array<std::string, 5>{
            other + ":\t!" + robot + " send 1", other + ", " + other + ":\t!" + robot + " send 2",
            ":\t!" + robot + " send list", other + ": !" + robot + " find e",
            "!" + robot + ", " + other + ": send 0"}));
  }
  // A decoration that addresses the robot: its own lines must not become requests.
  if (Chance(0.3)) {
    sim::ScenarioEvent& type = Add(Uniform(from, to), sim::ScenarioEvent::Kind::kType);
    type.target = "Server.Text3";
    type.text = Pick(std::array<std::string, 3>{"!" + robot + " send 0", "!" + LowerCp1252(robot) +
                                                    " send list", "!" + robot + " find e"});
  }
  // Search terms with line ends in them.
  for (int i = Between(0, 2); i > 0; --i) {
    Say(Uniform(from, to), Pick(speakers_),
        Pick(std::array<std::string, 3>{"!" + robot + " find elvis\r\n!" + robot + " send 1",
                                        "!" + robot + " find \r\nqueen", "!" + robot + " find e\n"}));
  }
  // A new mail whose subject holds a NUL, and a Get Mail while serving goes on.
  if (Chance(0.4)) {
    const double at = Uniform(from, to);
    sim::ScenarioEvent& mail = Add(at, sim::ScenarioEvent::Kind::kMail);
    mail.mail.subject = fmt::format("{} #nul", Pick(kSubjects)) + std::string(1, '\0') + "hidden";
    mail.mail.box = sim::MailBox::kBoth;
    Click(at + Uniform(1, 20), "Server.Picture16");
  }
  if (Chance(0.4)) {
    const double at = Uniform(from, to);
    Say(at, Pick(speakers_), fmt::format("!{} send {}", robot, Between(0, mails - 1)));
    Click(at + Uniform(0.1, 3), "Server.Picture16");
  }
  // Stop while a request is served (its instant message under way), Start again later.
  if (Chance(0.4)) {
    const double at = Uniform(from, to);
    Say(at, Pick(speakers_), fmt::format("!{} send {}", robot, Between(0, mails - 1)));
    Click(at + Uniform(0.2, 4), "Server.Picture13");
    Click(at + Uniform(5, 40), "Server.Picture13");
  }
  // A Start that fails: signed off when it is pressed.
  if (Chance(0.3)) {
    const double at = Uniform(from, to);
    Client(at, "sign-off");
    Click(at + 1, "Server.Picture13");
    Click(at + 3, "Server.Picture13");
    Client(at + 10, "sign-on");
    Client(at + 11, "open-room");
    Click(at + 15, "Server.Picture16");
    Click(at + 25, "Server.Picture13");
  }
  // Rest Server on a request that is being served.
  if (Chance(0.4)) {
    const double at = Uniform(from, to);
    Say(at, Pick(speakers_), fmt::format("!{} send {}", robot, Between(0, mails - 1)));
    Menu(at + Uniform(0.1, 3), "gdhdfhdfh");
  }
  if (!plan_.data_dir_unwritable && Chance(0.2)) {
    plan_.hostile_file = static_cast<SoakPlan::HostileFile>(Between(1, 4));
  }
}

// Drawn after everything else. A Pause or a Stop given during a room notice's pauses (the
// notice timer's first tick comes about 50 s after the Start enabled it), with somebody
// waiting for the list, then Unpause or Start again.
void Generator::MakeNoticeRests(double started, double to) {
  if (!Chance(0.3)) return;
  for (int i = Between(1, 3); i > 0; --i) {
    const double at = started + 2 + 50 * Between(1, 8) + Uniform(0, 6);
    if (at + 60 > to) continue;
    Say(at - Uniform(5, 40), Pick(speakers_), fmt::format("!{} send list", kScreenName));
    if (Chance(0.5)) {
      Menu(at, "ipause");
      Menu(at + Uniform(0.5, 60), "ipause");
    } else {
      Click(at, "Server.Picture13");
      Click(at + Uniform(0.5, 10), "Server.Picture13");
      Say(at + Uniform(12, 40), Pick(speakers_), fmt::format("!{} send list", kScreenName));
    }
  }
}

// Drawn after everything else, like the notice rests: a client that is away while the
// load step sets its mail options (so sent mails stay open and are confirmed in a box), a
// client slower than the robot's wait for a sent mail, a list long enough for several
// parts, and the client quitting while one of them is sent.
void Generator::MakeLateAnswers(double from, double to) {
  if (!Chance(0.5)) return;
  if (Chance(0.2)) {
    Client(0.01, "quit");
    Client(40, "start");
    Client(41, "sign-on");
    Client(42, "open-room");
    Click(45, "Server.Picture16");
    Click(55, "Server.Picture13");
  }
  if (Chance(0.25)) {
    sim::ScenarioClient& client = *plan_.scenario.client;
    client.spike_chance = Uniform(0.002, 0.01);
    client.spike_latency = Pick(std::array{125.0, 150.0, 200.0});
    plan_.lasting_fault = true;
  }
  if (Chance(0.3)) {
    // About 48 bytes a line in the list file: 700 mails take two parts, 1300 three.
    const int mails = Pick(std::array{700, 1300});
    const std::string padding(24, 'x');
    for (int i = static_cast<int>(plan_.scenario.mails.size()); i < mails; ++i) {
      sim::ScenarioMail& mail = plan_.scenario.mails.emplace_back();
      mail.subject = fmt::format("{} {} #{}", Pick(kSubjects), padding, i);
      mail.box = sim::MailBox::kBoth;
    }
    for (int i = Between(2, 5); i > 0; --i) {
      Say(Uniform(from, to), Pick(speakers_), fmt::format("!{} send list", kScreenName));
    }
  }
  if (Chance(0.3)) {
    const double at = Uniform(from, to);
    Client(at, "quit");
    Client(at + Uniform(1, 30), "start");
    Client(at + 31, "sign-on");
    Client(at + 32, "open-room");
  }
}

SoakPlan Generator::Make() {
  MakeClient();
  MakeMembersAndMails();
  plan_.data_dir_unwritable = Chance(0.05);
  MakeSettings();
  Click(1.5, "Server.Picture16");                  // Get Mail
  const double started = Uniform(8, 15);
  Click(started, "Server.Picture13");              // Start
  const double d = duration();
  plan_.healed_at = 0.6 * d;
  plan_.liveness_bound = std::min(600.0, 0.4 * d - 60);
  MakeRequests(started - 5, 0.5 * d);
  MakeFloods(started, 0.4 * d);
  MakeComings(started, 0.5 * d);
  MakeClientFaults(started + 10, 0.4 * d);
  MakeOperatorMoments(started + 5, 0.45 * d);
  MakeHealing();
  MakeExtras(started, 0.5 * d);
  MakeHostileMoments(started + 5, 0.45 * d);
  MakeNoticeRests(started, 0.45 * d);
  MakeLateAnswers(started + 5, 0.45 * d);
  std::stable_sort(events_.begin(), events_.end(),
                   [](const sim::ScenarioEvent& a, const sim::ScenarioEvent& b) { return a.at < b.at; });
  for (const sim::ScenarioEvent& event : events_) plan_.scenario.events.push_back(event);
  return std::move(plan_);
}

}  // namespace

SoakPlan MakeSoakPlan(std::uint64_t seed, double duration) {
  return Generator(seed, duration).Make();
}

}  // namespace zorv::soak
