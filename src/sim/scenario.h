#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/document_error.h"

namespace zorv::sim {

// A scenario file, loaded. Texts are code-page 1252 bytes (converted from the file's
// UTF-8 by the loader); times are seconds of the run.

// The longest time a scenario may name (a duration, an event's time, a latency): about
// three years, far inside what the clock's nanoseconds hold, also with the waits added.
inline constexpr double kLongestRunSeconds = 1e8;

enum class MailBox { kFlashMail, kNew, kBoth };
enum class MailboxState { kOk, kFull };
enum class ImState { kOn, kOff, kOffline };

struct ScenarioMail {
  std::string subject;
  MailBox box = MailBox::kFlashMail;
  bool dead = false;  // forwarding it gets "That message is no longer available."
};

struct ScenarioMember {
  std::string name;
  bool in_room = true;
  MailboxState mailbox = MailboxState::kOk;
  ImState ims = ImState::kOn;
};

struct ScenarioPrivateRoom {
  std::string name;
  int full_for = 0;  // attempts refused as full before one gets in
  std::vector<std::string> members = {};  // who sits in it; their lines are said there
};

struct ScenarioClient {
  int generation = 3;        // 3 or 25
  std::string screen_name;   // "" = running but not signed on
  bool in_room = true;
  double latency_min = 0.05;  // seconds; min == max means fixed
  double latency_max = 0.4;
  // A reaction takes `spike_latency` instead, with this chance (0: never).
  double spike_chance = 0;
  double spike_latency = 0;
  // Kinds of window the client never opens when asked: "mail", "forward", "compose",
  // "mailbox", "im", "profile".
  std::vector<std::string> never_opens = {};
};

// The kinds of window `never_opens` may name.
inline constexpr const char* kWindowKinds[] = {"mail",    "forward", "compose",
                                               "mailbox", "im",      "profile"};

// The [robot] table: extras beyond the robot's own behaviour, all off by default.
struct ScenarioRobot {
  bool fair_queue = false;  // SENDs served round-robin across members
  int member_cap = 0;       // at most this many queued SENDs per member; 0 = no cap
  bool self_removal = false;  // "!name remove" / "!name remove 3"
  bool queue_status = false;  // "!name queue"
  bool position_feedback = false;  // a queued request is told its place
  int flood_lines = 0;        // more than this many requests of one member ...
  int flood_seconds = 10;     // ... within this many seconds ...
  int flood_cooldown = 300;   // ... and the member is ignored this long; 0 = off
};

struct ScenarioEvent {
  enum class Kind {
    kSay,       // who, text
    kJoin,      // who
    kLeave,     // who
    kMail,      // mail
    kClient,    // text: "close-room", "open-room", "sign-off", "sign-on", "quit", "start"
    kClick,     // target, item (optional)
    kDblClick,  // target, item
    kPress,     // target
    kType,      // target, text, enter
    kMenu,      // target: a menu item's name or caption
    kSecondClient,  // who: another chat client starts, signed on with that name
  };
  double at = 0;
  Kind kind = Kind::kSay;
  std::string who;
  std::string text;
  std::string target;
  std::optional<std::string> item;
  bool enter = false;
  ScenarioMail mail;
  int line = 0;  // where the event starts in the file, for messages
  int number = 0;  // its place among the file's [[event]] tables, 1 first, for messages
};

// The key of an event's action in the file: "say", "click", "menu"...
std::string_view ActionKey(ScenarioEvent::Kind kind);

struct Scenario {
  std::string file;  // the path it was loaded from
  long seed = 1;
  double duration = 900;
  std::optional<ScenarioClient> client;  // nullopt: no client running
  ScenarioRobot robot;
  std::vector<ScenarioMail> mails;
  std::vector<ScenarioMember> members;
  std::vector<ScenarioPrivateRoom> private_rooms;
  std::vector<ScenarioEvent> events;  // in time order (stable for equal times)
};

// What is wrong with a scenario file: its path, the line, the key and what was expected.
using ScenarioError = DocumentError;

// The keys the reader takes in each table: "" is the file's top level, "mail" also an
// event's `mail`. Any other key is an error.
struct ScenarioTableKeys {
  std::string_view table;
  std::vector<std::string_view> keys;
};
const std::vector<ScenarioTableKeys>& ScenarioKeys();

// Exactly one of the two is set. A scenario read may come with warnings: events timed past
// the end of the run, which never happen.
struct ScenarioLoadResult {
  std::optional<Scenario> scenario;
  std::optional<ScenarioError> error;
  std::vector<ScenarioError> warnings;
};

ScenarioLoadResult LoadScenarioFile(const std::string& path);
ScenarioLoadResult LoadScenarioText(const std::string& text, const std::string& file_name);

}  // namespace zorv::sim
