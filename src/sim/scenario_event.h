#pragma once

#include <optional>
#include <string>

namespace zorv::sim {

// One mail of a scenario, and one event of its timeline. Texts are code-page 1252 bytes;
// times are seconds of the run.

enum class MailBox { kFlashMail, kNew, kBoth };

struct ScenarioMail {
  std::string subject;
  MailBox box = MailBox::kFlashMail;
  bool dead = false;  // forwarding it gets "That message is no longer available."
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

}  // namespace zorv::sim
