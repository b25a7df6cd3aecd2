#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sim/client/client_window.h"

namespace zorv::sim {

// A mail being written: a forward window ("Fwd: " + subject, the subject box prefilled
// with that text) or "Compose Mail". Children in order: "Send" and the send button;
// "To:" and the recipient box; "Cc:" and its box; "Subject:" and the subject box; then
// the body — the next window in a forward, the third window after the subject box in a
// compose (generation 3: a rich-text control; 25: an edit box).
//
// A click on send commits the mail as the boxes hold it; until the service's outcome,
// after the latency, the window is busy and ignores WM_CLOSE. Accepted: the window
// closes itself when "Close mail after it has been sent" is set (and says so in a box
// when "Confirm mail after it has been sent" is set). No longer available: the message
// box "That message is no longer available.". A full mailbox: the "Error" window naming
// every full recipient. In both the window stays; a forward of a mail no longer
// available goes, with the open mail of that message, once its box has been dismissed.
class MailEditorWindow : public ClientWindow {
 public:
  // A forward of `forwarded`, or (nullopt) a new mail.
  MailEditorWindow(ClientContext& context, std::optional<ServiceMail> forwarded)
      : ClientWindow(context), forwarded_(std::move(forwarded)) {}
  bool Build() override;

  bool busy() const { return busy_; }
  bool is_forward() const { return forwarded_.has_value(); }

 protected:
  bool OnClose() override { return !busy_; }

 private:
  void OnSendClicked();
  void Finish(const MailResult& result);

  std::optional<ServiceMail> forwarded_;
  std::shared_ptr<TextWindow> to_;
  std::shared_ptr<TextWindow> cc_;
  std::shared_ptr<TextWindow> subject_;
  std::shared_ptr<TextWindow> body_;
  bool busy_ = false;
};

inline constexpr std::string_view kNoLongerAvailableText = "That message is no longer available.";
inline constexpr std::string_view kMailSentText = "Your mail has been sent.";
inline constexpr std::string_view kNoRecipientText = "You must specify at least one recipient.";
// The 66 characters before the names in the error text of a full mailbox.
inline constexpr std::string_view kMailboxFullPreamble =
    "Your mail was not sent: the mailboxes of these members are full.\r\n";
static_assert(kMailboxFullPreamble.size() == 66);

// The error text naming the full recipients: the preamble, then each name and " -".
std::string MailboxFullText(const std::vector<std::string>& names);

}  // namespace zorv::sim
