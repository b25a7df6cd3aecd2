#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_name.h"
#include "sim/scenario.h"

namespace zorv::sim {

// A mail in the operator's mailboxes.
struct ServiceMail {
  int id = 0;  // arrival order, from 0
  std::string subject;
  MailBox box = MailBox::kFlashMail;  // which boxes list it
  bool dead = false;                  // forwarding it is refused as no longer available
};

// True when `mail` is listed in the box `view` (kNew or kFlashMail).
bool ListedIn(const ServiceMail& mail, MailBox view);

enum class MailVia { kForward, kCompose };

// A mail the service took.
struct SentMail {
  std::string from;
  std::vector<std::string> to;
  std::string subject;
  std::string body;
  MailVia via = MailVia::kCompose;
  std::optional<std::string> forwarded;  // the forwarded mail's subject as listed
};

// A mail the service turned down.
struct RefusedMail {
  std::string from;
  std::vector<std::string> to;  // the full recipients, or every recipient of a dead mail
  std::string subject;
  std::string reason;  // "mailbox full" or "no longer available"
};

enum class MailOutcome {
  kAccepted,
  kNoLongerAvailable,  // the forwarded mail is gone
  kMailboxFull,        // at least one recipient's mailbox is full; nobody got it
  kNoRecipient,        // nothing in the address fields; nothing recorded
};

struct MailResult {
  MailOutcome outcome = MailOutcome::kAccepted;
  std::vector<std::string> full_recipients;  // as addressed, in address order
};

enum class ImOutcome {
  kDelivered,
  kCannotReceive,  // the member's messages are off
  kNotSignedOn,    // the member is offline, or no such member
  kSwitchedOff,    // "$im_off": the operator's own messages are now off
  kSwitchedOn,     // "$im_on"
};

struct SentInstantMessage {
  std::string from;
  std::string to;
  std::string text;
  bool delivered = false;
};

struct RoomLine {
  std::string room;
  std::string who;
  std::string text;
};

enum class RoomAttempt { kEntered, kFull };

// The recipients of an address field: names separated by commas, blanks trimmed, empty
// names dropped.
std::vector<std::string> SplitRecipients(std::string_view field);

}  // namespace zorv::sim
