#include "sim/client/mailbox_window.h"

#include <algorithm>

namespace zorv::sim {

std::string MailboxCaption(MailBox box) {
  return box == MailBox::kNew ? "New Mail" : "Incoming FlashMail";
}

std::string MailboxLine(const ServiceMail& mail) { return "05/12/97\tPostmaster\t" + mail.subject; }

bool MailboxWindow::Build() {
  if (!CreateSelf(kChildClass, MailboxCaption(box_), mdi_client())) return false;
  std::vector<std::string> lines;
  const std::vector<ServiceMail>& mails = ctx_.service.mails();
  const auto listed = std::count_if(mails.begin(), mails.end(),
                                    [this](const ServiceMail& mail) { return ListedIn(mail, box_); });
  lines.reserve(static_cast<std::size_t>(listed));
  mail_ids_.reserve(static_cast<std::size_t>(listed));
  for (const ServiceMail& mail : mails) {
    if (!ListedIn(mail, box_)) continue;
    lines.push_back(MailboxLine(mail));
    mail_ids_.push_back(mail.id);
  }
  tree_ = AddList("_AOL_TREE", std::move(lines));
  AddButton(kButtonClass, box_ == MailBox::kNew ? "Read" : "Open", [this] { OnOpenClicked(); });
  AddButton(kButtonClass, "Keep As New", [] {});
  return true;
}

void MailboxWindow::AddMail(const ServiceMail& mail) {
  if (!ListedIn(mail, box_)) return;
  tree_->AddItem(MailboxLine(mail));
  mail_ids_.push_back(mail.id);
}

void MailboxWindow::OnOpenClicked() {
  const int line = tree_->selection();
  if (line < 0 || static_cast<std::size_t>(line) >= mail_ids_.size()) return;
  const int id = mail_ids_[static_cast<std::size_t>(line)];
  ReactOnce("open", [this, id] { ctx_.shell.OpenMailWindow(id); });
}

}  // namespace zorv::sim
