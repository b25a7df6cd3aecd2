#include "sim/client/mailbox_window.h"

namespace zorv::sim {

std::string MailboxCaption(MailBox box) {
  return box == MailBox::kNew ? "New Mail" : "Incoming FlashMail";
}

std::string MailboxLine(const ServiceMail& mail) { return "05/12/97\tPostmaster\t" + mail.subject; }

bool MailboxWindow::Build() {
  if (!CreateSelf(kChildClass, MailboxCaption(box_), mdi_client())) return false;
  // The lines are made from the service's mails as they are read: a box of many mails
  // holds no second copy of them.
  const std::vector<ServiceMail>& mails = ctx_.service.mails();
  for (const ServiceMail& mail : mails) {
    if (ListedIn(mail, box_)) mail_ids_.push_back(mail.id);
  }
  tree_ = AddList(kTreeClass, {});
  tree_->SetItemsMadeOnDemand(
      mail_ids_.size(), [service = &ctx_.service, ids = mail_ids_](std::size_t line) {
        return MailboxLine(*service->FindMail(ids[line]));
      });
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
