#include "app/soak/soak_checks.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/screen_name.h"
#include "platform/text.h"
#include "platform/vb_cint.h"
#include "platform/vb_like.h"
#include "sim/client/error_window.h"
#include "sim/client/mail_editor_window.h"
#include "sim/client/mail_window.h"
#include "sim/client/message_box.h"
#include "sim/client/profile_window.h"

namespace zorv::soak {
namespace {

// Longer than any serving tick may take: every wait of one tick at its limit.
constexpr double kLongestTick = 900;
// How long after leaving the queue a request's outcome may still come (the delivery wait).
constexpr double kOutcomeGrace = 200;

// Names the service takes for one member (letter case and blanks aside) are one key.
std::string Key(std::string_view name) { return ScreenNameKey(name); }

// A subject as a caption shows it: up to a NUL.
std::string UpToNul(const std::string& text) { return text.substr(0, text.find('\0')); }

bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string Text(const nlohmann::json& event, const char* key) {
  return Utf8ToCp1252(event.value(key, std::string()));
}

std::vector<std::string> Recipients(const nlohmann::json& event) {
  std::vector<std::string> to;
  if (event.contains("to")) {
    for (const auto& name : event["to"]) to.push_back(Utf8ToCp1252(name.get<std::string>()));
  }
  return to;
}

// The mail subject of a mail list entry "(N) subject".
std::string ListedSubject(const std::string& entry) {
  const std::size_t close = entry.find(") ");
  return close == std::string::npos ? entry : entry.substr(close + 2);
}

}  // namespace

SoakChecks::SoakChecks(const SoakPlan& plan, Robot& robot, sim::SimWorld& world)
    : plan_(plan),
      robot_(robot),
      world_(world),
      list_timing_(plan, robot,
                   [this](double t, std::string what) { Violation(t, std::move(what)); }),
      answers_(plan, [this](double t, std::string what) { Violation(t, std::move(what)); }) {}

void SoakChecks::Violation(double t, std::string what) {
  if (violations_.size() < 20) violations_.push_back(fmt::format("t={:.3f}: {}", t, what));
}

SoakChecks::MemberLog& SoakChecks::Log(const std::string& member) { return members_[Key(member)]; }

void SoakChecks::OnRecord(const sim::EventRecorder::Record& record) {
  const nlohmann::json& event = record.event;
  const std::string type = event.value("type", std::string());
  const double t = record.t;
  // A removal takes the member's requests out of the queue as the line is heard.
  if (type == "room") NoteRemoval(t, Text(event, "who"), Text(event, "text"));
  LookAtQueues(t);
  if (type == "room") {
    OnRoomLine(t, Text(event, "who"), Text(event, "text"));
  } else if (type == "mail") {
    OnMail(t, event);
  } else if (type == "mail_refused") {
    OnRefused(t, event);
  } else if (type == "note") {
    OnNote(t, Text(event, "text"));
  } else if (type == "operator") {
    OnOperator(t, event);
  } else if (type == "im") {
    answers_.OnInstantMessage(t, event);
  }
  list_timing_.OnRecord(t, event);
}

// The queues as they are now against what was seen before: requests newly accepted (the
// request log only grows), requests that have left the SEND queue, and how long the
// serving tick has been at work.
void SoakChecks::LookAtQueues(double t) {
  const ServerWindow& s = robot_.server;
  most_mails_listed_ = std::max(most_mails_listed_, s.List2.ListCount());

  const std::vector<std::string>& log = s.List13.items();
  for (; request_log_seen_ < log.size(); ++request_log_seen_) {
    const std::string& entry = log[request_log_seen_];
    const std::size_t dash = entry.find(" - ");
    if (dash == std::string::npos) continue;
    const std::string member = entry.substr(0, dash);
    const std::string argument = entry.substr(dash + 3);
    if (plan_.scenario.client && SameScreenName(member, plan_.scenario.client->screen_name)) {
      Violation(t, fmt::format("the robot took its own line for a request: \"{}\"",
                               Cp1252ToUtf8(entry)));
    }
    if (argument == "list") {
      ++Log(member).list_asks;
      continue;
    }
    MemberLog& asker = Log(member);
    ++asker.numeric_asks;
    queued_.push_back(Tracked{member, argument, epoch_, t});
    const CIntResult index = VbCInt(argument);
    if (index.status == CIntStatus::kOk && index.value >= 0) {
      asker.asked.emplace_back(index.value, index.value < s.List2.ListCount()
                                                ? ListedSubject(s.List2.List(index.value))
                                                : std::string());
    }
  }

  const std::vector<std::string>& queue = s.List3.items();
  for (auto it = queued_.begin(); it != queued_.end();) {
    const std::string entry = SendEntry{it->member, it->argument}.Format();
    if (std::find(queue.begin(), queue.end(), entry) != queue.end()) {
      ++it;
      continue;
    }
    // It has left the queue. A Start since clears the queue; a number that is no mail of
    // the list leaves without a word; any other needs an outcome.
    const CIntResult index = VbCInt(it->argument);
    const bool wants_mail = index.status == CIntStatus::kOk && index.value >= 0 &&
                            index.value < most_mails_listed_;
    if (it->epoch == epoch_ && wants_mail && !RemovedByMember(*it)) {
      MemberLog& member = Log(it->member);
      if (member.unmatched_outcomes > 0) {
        --member.unmatched_outcomes;
      } else {
        member.waiting.push_back(t);
      }
    }
    it = queued_.erase(it);
  }

  if (robot_.IsServingTickAtWork()) {
    // One tick after another is not one long tick.
    if (tick_at_work_since_ < 0 || robot_.TicksBegun() != tick_seen_) {
      tick_at_work_since_ = t;
      tick_seen_ = robot_.TicksBegun();
    }
    longest_tick_ = std::max(longest_tick_, t - tick_at_work_since_);
  } else {
    tick_at_work_since_ = -1;
  }
}

void SoakChecks::Outcome(double t, const std::string& member, bool from_service, bool given_up) {
  MemberLog& log = Log(member);
  if (from_service) {
    ++log.service_outcomes;
    if (log.service_outcomes > log.numeric_asks) {
      Violation(t, fmt::format("{} got {} outcomes for {} accepted requests", Cp1252ToUtf8(member),
                               log.service_outcomes, log.numeric_asks));
    }
    if (EqualsIgnoreCase(member, plan_.probe) && probe_served_at_ < 0) probe_served_at_ = t;
  } else if (given_up) {
    ++log.dropped_notes;
  }
  // A request the service answered was not given up as well.
  if (log.service_outcomes + log.dropped_notes > log.numeric_asks) {
    Violation(t, fmt::format("{} has {} outcomes from the service and {} requests given up, for {} "
                             "accepted requests",
                             Cp1252ToUtf8(member), log.service_outcomes, log.dropped_notes,
                             log.numeric_asks));
  }
  if (!log.waiting.empty()) {
    log.waiting.erase(log.waiting.begin());
  } else {
    ++log.unmatched_outcomes;
  }
}

// Each search ends once: its results mailed, or given up (a delivered result is never
// noted as dropped).
void SoakChecks::FindOutcome(double t, const std::string& member, std::string_view what) {
  MemberLog& log = Log(member);
  if (++log.find_outcomes > log.find_asks) {
    Violation(t, fmt::format("{} has {} search outcomes (the last: {}) for {} searches asked",
                             Cp1252ToUtf8(member), log.find_outcomes, what, log.find_asks));
  }
}

void SoakChecks::NoteRemoval(double t, const std::string& who, const std::string& text) {
  if (!plan_.scenario.robot.self_removal || !plan_.scenario.client) return;
  const std::string prefix = "!" + UpperCp1252(plan_.scenario.client->screen_name) + " ";
  const std::string upper = UpperCp1252(TrimTrailingBlanks(text));
  if (!upper.starts_with(prefix)) return;
  const std::string command = upper.substr(prefix.size());
  if (command == "REMOVE") {
    Log(who).removals.emplace_back(t, "");
  } else if (command.starts_with("REMOVE ")) {
    Log(who).removals.emplace_back(t, command.substr(7));
  }
}

// Whether the member took the request back themselves: that is its outcome.
bool SoakChecks::RemovedByMember(const Tracked& request) const {
  const auto log = members_.find(Key(request.member));
  if (log == members_.end()) return false;
  for (const auto& [at, argument] : log->second.removals) {
    if (at >= request.accepted_at && (argument.empty() || argument == request.argument)) return true;
  }
  return false;
}

void SoakChecks::OnRoomLine(double t, const std::string& who, const std::string& text) {
  const std::string name = plan_.scenario.client ? plan_.scenario.client->screen_name : "";
  if (EqualsIgnoreCase(who, name)) {
    if (HoldsControlCharacter(text)) {
      Violation(t, fmt::format("the robot said a line with a control character: \"{}\"",
                               Cp1252ToUtf8(text)));
    }
    OnRobotLine(t, text);
    return;
  }
  const std::string upper = UpperCp1252(text);
  if (!upper.starts_with("!" + UpperCp1252(name))) return;
  const std::string command = UpperCp1252(text.size() > name.size() + 2 ? text.substr(name.size() + 2) : "");
  // Blanks and tabs may stand before the word: an upper bound, as said.
  if (VbLike(command, "*FIND *")) ++Log(who).find_asks;
  (void)t;
}

// The robot's lines about one member: "<decoration> <member> ...".
void SoakChecks::OnRobotLine(double t, const std::string& text) {
  const std::string& decoration = robot_.server.Text3.text;
  if (!text.starts_with(decoration + " ")) return;
  const std::string rest = text.substr(decoration.size() + 1);

  const std::size_t blocked = rest.find("  mailbox is full - blocked");
  if (blocked != std::string::npos) {
    const std::string member = rest.substr(0, blocked);
    if (member.empty() || ++Log(member).blocked_lines > Log(member).refused_full) {
      Violation(t, fmt::format("the room was told \"{}\", but the service refused {} mail(s) to "
                               "that member as full",
                               Cp1252ToUtf8(text), member.empty() ? 0 : Log(member).refused_full));
    }
    return;
  }
  // A member's name may hold blanks: it ends where what is said about it begins.
  std::size_t end = std::string::npos;
  for (const char* marker : {" \x95", " ims-off but ", " ghosting but "}) {
    end = std::min(end, rest.find(marker));
  }
  if (end == std::string::npos) end = rest.find(' ');
  if (end == std::string::npos) return;
  const std::string member = TrimTrailingBlanks(rest.substr(0, end));
  const std::string after = rest.substr(member.size());
  const auto about = [&](sim::ImState state) {
    for (const sim::ScenarioMember& m : plan_.scenario.members) {
      if (SameScreenName(m.name, member)) return m.ims == state;
    }
    return false;
  };
  for (const std::string_view marker : {" ims-off but ", " ghosting but "}) {
    if (after.starts_with(marker)) {
      answers_.OnToldUndelivered(t, member, after.substr(marker.size()), text);
    }
  }
  if (after.starts_with(" ims-off but ") && !about(sim::ImState::kOff)) {
    Violation(t, fmt::format("the room was told \"{}\", but that member takes instant messages",
                             Cp1252ToUtf8(text)));
  } else if (after.starts_with(" ghosting but ") && !about(sim::ImState::kOffline)) {
    Violation(t, fmt::format("the room was told \"{}\", but that member is signed on",
                             Cp1252ToUtf8(text)));
  } else if (after.find("\x95 is dead mail!") != std::string::npos) {
    MemberLog& log = Log(member);
    if (++log.dead_lines > log.refused_dead) {
      Violation(t, fmt::format("the room was told \"{}\", but {} dead mail(s) were sent to that "
                               "member",
                               Cp1252ToUtf8(text), log.refused_dead));
    }
  } else if (after.starts_with(" \x95") && after.find("\x95 ", 2) != std::string::npos &&
             members_.count(Key(member))) {
    MemberLog& log = Log(member);
    if (++log.sent_lines > log.forwards) {
      Violation(t, fmt::format("the room was told \"{}\", but {} forwards reached that member",
                               Cp1252ToUtf8(text), log.forwards));
    }
  }
}

void SoakChecks::OnMail(double t, const nlohmann::json& event) {
  const std::vector<std::string> to = Recipients(event);
  const std::string subject = Text(event, "subject");
  if (event.contains("forwarded")) {
    const std::string forwarded = Text(event, "forwarded");
    // Each forward answers a request of its member for that very mail.
    const ServerWindow& s = robot_.server;
    for (const std::string& member : to) {
      MemberLog& log = Log(member);
      ++log.forwards;
      answers_.OnForwardAccepted(member);
      const auto answered = std::find_if(log.asked.begin(), log.asked.end(), [&](const auto& ask) {
        const std::string listed =
            !ask.second.empty()                    ? ask.second
            : ask.first < s.List2.ListCount()      ? ListedSubject(s.List2.List(ask.first))
                                                   : std::string();
        return UpToNul(listed) == UpToNul(forwarded);
      });
      if (answered != log.asked.end()) {
        log.asked.erase(answered);
      } else {
        std::string asked;
        for (const auto& [index, listed] : log.asked) {
          asked += fmt::format("{}{} (\"{}\")", asked.empty() ? "" : ", ", index,
                               Cp1252ToUtf8(listed));
        }
        Violation(t, fmt::format("{} was forwarded \"{}\", which they did not ask for (open "
                                 "requests: {})",
                                 Cp1252ToUtf8(member), Cp1252ToUtf8(forwarded),
                                 asked.empty() ? "none" : asked));
      }
      Outcome(t, member, true);
    }
    return;
  }
  if (HoldsControlCharacter(subject)) {
    Violation(t, fmt::format("a mail's subject holds a control character: \"{}\"",
                             Cp1252ToUtf8(subject)));
  }
  const bool first_results = subject.ends_with(" \x95results\x95") ||
                             subject.ends_with(" results \x95 1\x95");
  for (const std::string& member : to) {
    MemberLog& log = Log(member);
    if (first_results) FindOutcome(t, member, "results mailed");
    // With one of its working files unwritable the robot mails none of what it could not
    // write: a member who asked only for the other kind gets nothing.
    if ((plan_.hostile_file == SoakPlan::HostileFile::kSearchFileIsDirectory && log.list_asks == 0) ||
        (plan_.hostile_file == SoakPlan::HostileFile::kListFileIsDirectory && log.find_asks == 0)) {
      Violation(t, fmt::format("{} got \"{}\", which the robot could not have written",
                               Cp1252ToUtf8(member), Cp1252ToUtf8(subject)));
    }
    // Each list part and each search result goes to a member once for each time asked,
    // whatever window the client leaves open after taking it. A part is its subject and
    // its text after the banner (whose counts change from mail to mail): a list built
    // anew meanwhile is another list.
    const std::string body = Text(event, "body");
    const std::size_t banner_end = body.find("</A>");
    const int copies = ++log.compose_subjects[subject + '\n' + (banner_end == std::string::npos
                                                                      ? body
                                                                      : body.substr(banner_end))];
    if (copies > log.list_asks + log.find_asks) {
      Violation(t, fmt::format("{} got \"{}\" {} times for {} list and {} find requests",
                               Cp1252ToUtf8(member), Cp1252ToUtf8(subject), copies, log.list_asks,
                               log.find_asks));
    }
  }
}

void SoakChecks::OnRefused(double t, const nlohmann::json& event) {
  const std::string reason = event.value("reason", std::string());
  for (const std::string& member : Recipients(event)) {
    MemberLog& log = Log(member);
    if (reason == "mailbox full") ++log.refused_full;
    if (reason == "no longer available") ++log.refused_dead;
    // A forward's subject is its mail's; a list part or search result refused is no outcome
    // of a SEND request.
    const std::string subject = Text(event, "subject");
    bool forward = false;
    for (const sim::ServiceMail& mail : world_.service().mails()) {
      const std::string shown = UpToNul(mail.subject);
      if (!shown.empty() && subject.find(shown) != std::string::npos) forward = true;
    }
    if (forward) Outcome(t, member, true);
  }
}

void SoakChecks::OnNote(double t, const std::string& text) {
  // The operator is told of a request given up: that is its outcome.
  constexpr std::string_view kDropped = "The request of ";
  constexpr std::string_view kUnfinished = "The client did not finish sending the mail for ";
  constexpr std::string_view kClientGone = "The client went away before it had sent the mail for ";
  constexpr std::string_view kSearchDropped = "The search of ";
  if (text.starts_with(kSearchDropped) && text.find(" was dropped") != std::string::npos) {
    FindOutcome(t, text.substr(kSearchDropped.size(), text.find(" was dropped") - kSearchDropped.size()),
                "given up");
    return;
  }
  std::string member;
  if (text.starts_with(kClientGone)) {
    member = text.substr(kClientGone.size(), text.find("; ") - kClientGone.size());
  } else if (text.starts_with(kDropped)) {
    member = text.substr(kDropped.size(), text.find(" for mail ") - kDropped.size());
  } else if (text.starts_with(kUnfinished)) {
    member = text.substr(kUnfinished.size(), text.find(" in time") - kUnfinished.size());
  }
  // A mail the client was still sending when the wait ran out may yet be delivered; so
  // may one the client took just before it went away, while the robot was at a pause.
  if (!member.empty()) Outcome(t, member, false, text.starts_with(kDropped));
}

void SoakChecks::OnOperator(double, const nlohmann::json& event) {
  // Rest Server takes the head of the SEND queue away: the operator's hand is its outcome.
  if (event.value("target", std::string()) == "gdhdfhdfh" && robot_.server.List3.ListCount() > 0) {
    const std::string head = robot_.server.List3.List(0);
    const auto removed = std::find_if(queued_.begin(), queued_.end(), [&](const Tracked& r) {
      return r.member + " - SEND " + r.argument == head;
    });
    if (removed != queued_.end()) queued_.erase(removed);
  }
  // A press of Start while stopped clears the queues (when the start goes through).
  if (event.value("target", std::string()) == "Server.Picture13" &&
      robot_.server.Label11.caption == "0") {
    ++epoch_;
  }
}

std::vector<std::string> SoakChecks::Finish(double end_time, bool ended) {
  LookAtQueues(end_time);
  list_timing_.Finish(end_time);
  if (!ended) Violation(end_time, "the run did not reach its end");
  if (longest_tick_ > kLongestTick) {
    Violation(end_time, fmt::format("a serving tick was at work for {:.0f} s", longest_tick_));
  }
  for (const auto& [name, log] : members_) {
    for (const double left : log.waiting) {
      if (left + kOutcomeGrace <= end_time) {
        Violation(left, fmt::format("a request of {} left the queue without an outcome",
                                    Cp1252ToUtf8(name)));
      }
    }
  }

  // Liveness: the probe's request, heard after every fault healed, is served in time.
  const ServerWindow& s = robot_.server;
  for (const std::string& entry : s.List13.items()) {
    if (EqualsIgnoreCase(entry.substr(0, entry.find(" - ")), plan_.probe)) liveness_checked_ = true;
  }
  liveness_checked_ = liveness_checked_ && !plan_.lasting_fault && !plan_.data_dir_unwritable &&
                      plan_.hostile_file != SoakPlan::HostileFile::kListFileIsDirectory;
  if (liveness_checked_ &&
      (probe_served_at_ < 0 || probe_served_at_ > plan_.probe_at + plan_.liveness_bound)) {
    Violation(plan_.probe_at,
              probe_served_at_ < 0
                  ? fmt::format("the request of {} after the faults healed was never served",
                                plan_.probe)
                  : fmt::format("the request of {} after the faults healed took {:.0f} s",
                                plan_.probe, probe_served_at_ - plan_.probe_at));
  }

  // The client holds none of the robot's windows once serving is idle.
  // A window the client opens after the robot gave up waiting for it (a lasting fault: it
  // never opens, or only after a spike past the wait) is closed by the next request that
  // needs one; at the end of a run there may be none.
  if (!plan_.lasting_fault && !robot_.IsServingTickAtWork() &&
      s.List3.ListCount() == 0 &&
      s.List5.ListCount() == 0) {
    const sim::WindowRegistry& registry = world_.client().registry();
    const std::size_t left = registry.All<sim::MailWindow>().size() +
                             registry.All<sim::MailEditorWindow>().size() +
                             registry.All<sim::ProfileWindow>().size() +
                             registry.All<sim::ErrorWindow>().size() +
                             registry.All<sim::ClientMessageBox>().size();
    if (left > 0) {
      Violation(end_time, fmt::format("the client holds {} window(s) the robot opened and left "
                                      "(mail, forward or compose, profile, error, message box)",
                                      left));
    }
  }
  // A member ignored for flooding is let back in when the cool-down ends.
  for (const FloodWatch::Ignored& ignored : robot_.FloodIgnored()) {
    if (ToSeconds(ignored.until) + 1 < end_time) {
      Violation(ToSeconds(ignored.until),
                fmt::format("{} was still ignored for flooding after the cool-down",
                            Cp1252ToUtf8(ignored.name)));
    }
  }
  if (world_.client().registry().windows().size() > 200) {
    Violation(end_time, fmt::format("the client holds {} windows",
                                    world_.client().registry().windows().size()));
  }
  return violations_;
}

}  // namespace zorv::soak
