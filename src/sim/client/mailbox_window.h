#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/client/client_window.h"

namespace zorv::sim {

// A mailbox: "New Mail" (open button "Read") or "Incoming FlashMail" (open button
// "Open"), its "_AOL_TREE" list of mails, one line a mail of TAB-separated columns (date,
// sender, subject), and "Keep As New". The open button opens the selected mail.
class MailboxWindow : public ClientWindow {
 public:
  MailboxWindow(ClientContext& context, MailBox box) : ClientWindow(context), box_(box) {}
  bool Build() override;

  MailBox box() const { return box_; }
  // Lists a mail that arrived while the window is open.
  void AddMail(const ServiceMail& mail);
  Hwnd tree() const { return tree_->hwnd(); }

 private:
  void OnOpenClicked();

  MailBox box_;
  std::shared_ptr<ListBox> tree_;
  std::vector<int> mail_ids_;  // the mail of each line
};

// The caption of the window of a mailbox (kNew or kFlashMail).
std::string MailboxCaption(MailBox box);
// One line of a mailbox list.
std::string MailboxLine(const ServiceMail& mail);

}  // namespace zorv::sim
