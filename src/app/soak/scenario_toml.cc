#include "app/soak/scenario_toml.h"

#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "platform/text.h"

namespace zorv::soak {
namespace {

// A code-page 1252 text as a TOML basic string. Control characters (C0, DEL and the C1
// range the unassigned bytes map to) are escaped, so the file stays readable.
std::string Quoted(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\u{:04X}", c);
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      out += fmt::format("\\u{:04X}", static_cast<unsigned char>(utf8[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The shortest text that reads back as the same double; -0 is written 0 (a file's "-0" is
// the integer 0, which would not write back the same).
std::string Number(double value) { return fmt::format("{}", value == 0 ? 0.0 : value); }

const char* BoxWord(sim::MailBox box) {
  switch (box) {
    case sim::MailBox::kNew:
      return "new";
    case sim::MailBox::kBoth:
      return "both";
    case sim::MailBox::kFlashMail:
      break;
  }
  return "flashmail";
}

std::string MailFields(const sim::ScenarioMail& mail, std::string_view separator) {
  std::string out = "subject = " + Quoted(mail.subject);
  if (mail.box != sim::MailBox::kFlashMail) {
    out += fmt::format("{}box = \"{}\"", separator, BoxWord(mail.box));
  }
  if (mail.dead) out += fmt::format("{}dead = true", separator);
  return out;
}

std::string EventAction(const sim::ScenarioEvent& event) {
  using Kind = sim::ScenarioEvent::Kind;
  switch (event.kind) {
    case Kind::kSay:
      return "who = " + Quoted(event.who) + "\nsay = " + Quoted(event.text);
    case Kind::kJoin:
      return "join = " + Quoted(event.who);
    case Kind::kLeave:
      return "leave = " + Quoted(event.who);
    case Kind::kMail:
      return "mail = { " + MailFields(event.mail, ", ") + " }";
    case Kind::kClient:
      return "client = " + Quoted(event.text);
    case Kind::kClick:
      return "click = " + Quoted(event.target) +
             (event.item ? "\nitem = " + Quoted(*event.item) : std::string());
    case Kind::kDblClick:
      return "dblclick = " + Quoted(event.target) + "\nitem = " + Quoted(event.item.value_or(""));
    case Kind::kPress:
      return "press = " + Quoted(event.target);
    case Kind::kType:
      return "type = " + Quoted(event.target) + "\ntext = " + Quoted(event.text) +
             (event.enter ? "\nenter = true" : "");
    case Kind::kMenu:
      return "menu = " + Quoted(event.target);
    case Kind::kSecondClient:
      return "second_client = " + Quoted(event.who);
  }
  return {};
}

const char* ImsWord(sim::ImState ims) {
  switch (ims) {
    case sim::ImState::kOff:
      return "off";
    case sim::ImState::kOffline:
      return "offline";
    case sim::ImState::kOn:
      break;
  }
  return "on";
}

}  // namespace

std::string ScenarioToToml(const sim::Scenario& scenario) {
  std::string out = fmt::format("[run]\nseed = {}\nduration = {}\n", scenario.seed,
                                Number(scenario.duration));
  if (scenario.client) {
    const sim::ScenarioClient& c = *scenario.client;
    out += fmt::format("\n[client]\ngeneration = {}\nscreen_name = {}\nin_room = {}\n",
                       c.generation, Quoted(c.screen_name), c.in_room);
    out += fmt::format("latency = [{}, {}]\n", Number(c.latency_min), Number(c.latency_max));
    if (c.spike_chance > 0 || c.spike_latency > 0) {
      out += fmt::format("latency_spikes = [{}, {}]\n", Number(c.spike_chance),
                         Number(c.spike_latency));
    }
    if (!c.never_opens.empty()) {
      out += "never_opens = [";
      for (std::size_t i = 0; i < c.never_opens.size(); ++i) {
        out += (i ? ", " : "") + Quoted(c.never_opens[i]);
      }
      out += "]\n";
    }
  }
  const sim::ScenarioRobot& r = scenario.robot;
  if (r.fair_queue || r.member_cap > 0 || r.self_removal || r.queue_status ||
      r.position_feedback || r.flood_lines > 0) {
    out += fmt::format(
        "\n[robot]\nfair_queue = {}\nmember_cap = {}\nself_removal = {}\nqueue_status = {}\n"
        "position_feedback = {}\n",
        r.fair_queue, r.member_cap, r.self_removal, r.queue_status, r.position_feedback);
    if (r.flood_lines > 0) {
      out += fmt::format("flood_lines = {}\nflood_seconds = {}\nflood_cooldown = {}\n",
                         r.flood_lines, r.flood_seconds, r.flood_cooldown);
    }
  }
  for (const sim::ScenarioMail& mail : scenario.mails) {
    out += "\n[[mail]]\n" + MailFields(mail, "\n") + "\n";
  }
  for (const sim::ScenarioMember& m : scenario.members) {
    out += "\n[[member]]\nname = " + Quoted(m.name) + "\n";
    if (!m.in_room) out += "in_room = false\n";
    if (m.mailbox == sim::MailboxState::kFull) out += "mailbox = \"full\"\n";
    if (m.ims != sim::ImState::kOn) out += fmt::format("ims = \"{}\"\n", ImsWord(m.ims));
  }
  for (const sim::ScenarioPrivateRoom& room : scenario.private_rooms) {
    out += fmt::format("\n[[private_room]]\nname = {}\nfull_for = {}\nmembers = [",
                       Quoted(room.name), room.full_for);
    for (std::size_t i = 0; i < room.members.size(); ++i) {
      out += (i ? ", " : "") + Quoted(room.members[i]);
    }
    out += "]\n";
  }
  for (const sim::ScenarioEvent& event : scenario.events) {
    out += "\n[[event]]\nat = " + Number(event.at) + "\n" + EventAction(event) + "\n";
  }
  return out;
}

}  // namespace zorv::soak
