#include "app/soak/restart_scenario.h"

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace zorv::soak {
namespace {

constexpr std::string_view kScreenName = "ZorvBot";

constexpr std::array<std::string_view, 12> kNames = {"Alice", "Bob",  "Carol", "Dave",
                                                     "Eve",   "Frank", "Grace", "Heidi",
                                                     "Ivan",  "Judy",  "Karl",  "Lena"};

constexpr std::array<std::string_view, 8> kSubjects = {
    "Elvis - live 1977", "Queen - Wembley",     "Doors - LA Woman",  "Prince - 1999",
    "Nirvana - Unplugged", "Pink Floyd - Animals", "David Bowie - Low", "Caf\xE9 del Mar vol 3"};

constexpr std::array<std::string_view, 4> kFindTerms = {"elvis", "queen", "live", "e"};

class RestartGenerator {
 public:
  RestartGenerator(std::uint64_t seed, double duration)
      : random_(seed * 0xD1B54A32D192ED03ULL + 7) {
    plan_.scenario.seed = static_cast<long>(seed & 0x7FFFFFFFFFFFFFFFULL);
    plan_.scenario.duration = duration;
  }

  RestartPlan Make() {
    const double duration = plan_.scenario.duration;
    sim::ScenarioClient& client = plan_.scenario.client.emplace();
    client.generation = Chance(0.5) ? 3 : 25;
    client.screen_name = std::string(kScreenName);
    client.latency_min = Uniform(0.01, 0.2);
    client.latency_max = client.latency_min + Uniform(0.1, 1.5);
    MakeMembersAndMails();
    Click(1.5, "Server.Picture16");  // Get Mail
    const double started = Uniform(8, 15);
    Click(started, "Server.Picture13");  // Start
    MakeRequests(started - 5, duration - 30);
    MakeKills(started + 1, duration);
    std::stable_sort(events_.begin(), events_.end(),
                     [](const sim::ScenarioEvent& a, const sim::ScenarioEvent& b) { return a.at < b.at; });
    for (const sim::ScenarioEvent& event : events_) plan_.scenario.events.push_back(event);
    return std::move(plan_);
  }

 private:
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))];
  }

  sim::ScenarioEvent& Add(double at, sim::ScenarioEvent::Kind kind) {
    sim::ScenarioEvent& event = events_.emplace_back();
    event.at = at;
    event.kind = kind;
    return event;
  }
  void Click(double at, std::string target) {
    Add(at, sim::ScenarioEvent::Kind::kClick).target = std::move(target);
  }

  void MakeMembersAndMails() {
    std::array<std::string_view, kNames.size()> names = kNames;
    std::shuffle(names.begin(), names.end(), random_);
    const int members = Between(3, 10);
    for (int i = 0; i < members; ++i) {
      sim::ScenarioMember& member = plan_.scenario.members.emplace_back();
      member.name = std::string(names[static_cast<std::size_t>(i)]);
      if (Chance(0.1)) member.mailbox = sim::MailboxState::kFull;
      speakers_.push_back(member.name);
    }
    mails_ = Between(3, 15);
    for (int i = 0; i < mails_; ++i) {
      sim::ScenarioMail& mail = plan_.scenario.mails.emplace_back();
      mail.subject = fmt::format("{} #{}", Pick(kSubjects), i);
      mail.box = sim::MailBox::kBoth;
      mail.dead = Chance(0.08);
    }
  }

  std::string RequestText() {
    const std::string robot = "!" + std::string(kScreenName);
    const double kind = Uniform(0, 1);
    if (kind < 0.6) return fmt::format("{} send {}", robot, Between(0, mails_ - 1));
    if (kind < 0.72) return robot + " send list";
    if (kind < 0.9) return fmt::format("{} find {}", robot, Pick(kFindTerms));
    return Chance(0.5) ? robot + " remove" : fmt::format("{} remove {}", robot, Between(0, mails_ - 1));
  }

  void MakeRequests(double from, double to) {
    const double mean_gap = Uniform(3, 25);
    for (double t = from + Uniform(0, mean_gap); t < to;
         t += std::exponential_distribution<double>(1 / mean_gap)(random_)) {
      sim::ScenarioEvent& say = Add(t, sim::ScenarioEvent::Kind::kSay);
      say.who = speakers_[static_cast<std::size_t>(Between(0, static_cast<int>(speakers_.size()) - 1))];
      say.text = RequestText();
    }
    // A burst now and then: requests that come while the robot is down or coming up.
    for (int burst = Between(0, 3); burst > 0; --burst) {
      const double at = Uniform(from, to);
      for (int k = Between(2, 6); k > 0; --k) {
        sim::ScenarioEvent& say = Add(at + 0.3 * k, sim::ScenarioEvent::Kind::kSay);
        say.who = speakers_[static_cast<std::size_t>(k) % speakers_.size()];
        say.text = RequestText();
      }
    }
  }

  void MakeKills(double from, double duration) {
    std::vector<double> moments;
    for (int i = Between(1, 5); i > 0; --i) moments.push_back(Uniform(from, duration - 20));
    std::sort(moments.begin(), moments.end());
    double free_from = from;
    for (double at : moments) {
      at = std::max(at, free_from);
      if (at >= duration - 20) break;
      // A new robot comes up at once, after a few seconds, or after a while.
      const double after = Chance(0.3) ? Uniform(0.05, 1) : Chance(0.7) ? Uniform(1, 20) : Uniform(20, 120);
      plan_.kills.push_back({at, after});
      // Killed again at the earliest once it is up (it may be killed before it starts).
      free_from = at + after + Uniform(0.5, kStartAfterLoad + 30);
    }
  }

  std::mt19937_64 random_;
  RestartPlan plan_;
  std::deque<sim::ScenarioEvent> events_;  // the timeline as it is drawn
  std::vector<std::string> speakers_;
  int mails_ = 0;
};

}  // namespace

RestartPlan MakeRestartPlan(std::uint64_t seed, double duration) {
  return RestartGenerator(seed, duration).Make();
}

}  // namespace zorv::soak
