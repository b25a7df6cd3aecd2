#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string_view>

#include "server/delivery_checks.h"
#include "server/mail_composer.h"

namespace zorv {

struct Engine;

// The steps that the list mail-out and the search results share for each part they mail.

// Walks a text file in mail-sized parts (ReadMailPart), the first part first. The file is
// opened afresh by the caller for each part.
class PartCursor {
 public:
  PartCursor() = default;
  // At part `number`, which starts at `position` in the file (from 1).
  PartCursor(int number, std::int64_t position) : number_(number), position_(position) {}
  // The part that is due, from `file` (opened in binary).
  MailPart Read(std::istream& file) const { return ReadMailPart(file, position_); }
  // Whether `file` takes more than one mail: the subjects then carry the part's number.
  static bool Numbered(std::istream& file) {
    return StreamLength(file) > static_cast<std::int64_t>(kPartLimit);
  }
  // The due part's number, from 1, and where it starts in the file.
  int number() const { return number_; }
  std::int64_t position() const { return position_; }
  // Once the first part is out a mailing is finished, Stop or not: the members it went to
  // are counted as served and could not ask again.
  AfterStop after_stop() const { return number_ > 1 ? AfterStop::kFinish : AfterStop::kGiveUp; }
  // After `sent` went out and was not the last: the part after it is due.
  void Advance(const MailPart& sent) {
    ++number_;
    position_ += static_cast<std::int64_t>(sent.text.size());
  }

 private:
  int number_ = 1;
  std::int64_t position_ = 1;  // in the file, from 1
};

// Tells whether the parts of `text` before `position` (from 1), those a mailing left part of
// the way has mailed, are still the same.
std::size_t SentPartsHash(std::string_view text, std::int64_t position);

// Whether the client took a part it was asked to send. One it was still busy sending
// when the wait ran out is with the client: it is not sent again (the next mail waits for
// it first).
inline bool PartWentOut(SendOutcome outcome) {
  return outcome == SendOutcome::kWindowGone || outcome == SendOutcome::kDeadMailBox ||
         outcome == SendOutcome::kGaveUp;
}

// Fills in the compose window's subject and body, sends it, and waits for its outcome
// (the dead-mail box is not looked for: a new mail cannot be dead).
SendWatch SendMailPart(Engine& engine, const ComposedMail& mail, std::string_view subject,
                       std::string_view body);
// After the client refused a part for a full mailbox and its Error window is dealt with:
// closes the compose window and gives the focus back to the chat console.
void CloseRefusedPart(Engine& engine, Hwnd compose_window);
// Tells the operator that the client was still sending `what` when the wait ran out.
void NoteStillSending(Engine& engine, std::string_view what);

}  // namespace zorv
