#include "sim/client/mail_editor_window.h"

#include "sim/client/mail_window.h"

namespace zorv::sim {

std::string MailboxFullText(const std::vector<std::string>& names) {
  std::string text(kMailboxFullPreamble);
  for (const std::string& name : names) text += name + " -";
  return text;
}

bool MailEditorWindow::Build() {
  const std::string caption = forwarded_ ? "Fwd: " + forwarded_->subject : "Compose Mail";
  if (!CreateSelf(kChildClass, caption, mdi_client())) return false;
  AddPlain(kStaticClass, "Send");
  AddButton(kIconClass, "", [this] { OnSendClicked(); });
  AddPlain(kStaticClass, "To:");
  to_ = AddText(kEditClass);
  AddPlain(kStaticClass, "Cc:");
  cc_ = AddText(kEditClass);
  AddPlain(kStaticClass, "Subject:");
  subject_ = AddText(kEditClass, forwarded_ ? caption : std::string());
  if (!forwarded_) {
    AddButton(kIconClass, "", [] {});  // attach a file
    AddPlain(kStaticClass, "Attach");
  }
  body_ = AddText(ctx_.rich_text() ? kRichTextClass : kEditClass);
  return true;
}

void MailEditorWindow::OnSendClicked() {
  if (busy_) return;
  std::string to = to_->text();
  const std::string cc = cc_->text();
  if (!cc.empty()) to += "," + cc;
  if (SplitRecipients(to).empty()) {
    ctx_.shell.ShowMessageBox(std::string(kNoRecipientText));
    return;
  }
  busy_ = true;
  const std::string subject = subject_->text();
  const std::string body = body_->text();
  const MailVia via = forwarded_ ? MailVia::kForward : MailVia::kCompose;
  const std::optional<int> forwarded =
      forwarded_ ? std::optional<int>(forwarded_->id) : std::nullopt;
  React([this, to, subject, body, via, forwarded] {
    busy_ = false;
    if (!ctx_.service.signed_on()) return;
    Finish(ctx_.service.SendMail(to, subject, body, via, forwarded));
  });
}

void MailEditorWindow::Finish(const MailResult& result) {
  switch (result.outcome) {
    case MailOutcome::kAccepted:
      if (ctx_.mail_preferences.confirm_after_send) {
        ctx_.shell.ShowMessageBox(std::string(kMailSentText));
      }
      if (ctx_.mail_preferences.close_after_send) Destroy();
      break;
    case MailOutcome::kNoLongerAvailable:
      // The message is gone: once its box is dismissed, so are its windows.
      ctx_.shell.ShowMessageBoxThen(
          std::string(kNoLongerAvailableText),
          [weak = weak_from_this(), &registry = ctx_.registry,
           id = forwarded_ ? forwarded_->id : -1] {
            for (const auto& mail : registry.All<MailWindow>()) {
              if (mail->mail().id == id) mail->Destroy();
            }
            if (const std::shared_ptr<ClientWindow> self = weak.lock()) self->Destroy();
          });
      break;
    case MailOutcome::kMailboxFull:
      ctx_.shell.ShowErrorWindow(MailboxFullText(result.full_recipients));
      break;
    case MailOutcome::kNoRecipient:
      ctx_.shell.ShowMessageBox(std::string(kNoRecipientText));
      break;
  }
}

}  // namespace zorv::sim
