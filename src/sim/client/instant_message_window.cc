#include "sim/client/instant_message_window.h"

namespace zorv::sim {

std::string CannotReceiveText(const std::string& name) {
  return name + " cannot currently receive Instant Messages.";
}

std::string NotSignedOnText(const std::string& name) {
  return name + " is not currently signed on.";
}

bool InstantMessageWindow::Build() {
  if (!CreateSelf(kChildClass, "Send Instant Message", mdi_client())) return false;
  AddPlain(kStaticClass, "To:");
  to_ = AddText(kEditClass);
  message_ = AddText(ctx_.rich_text() ? kRichTextClass : kEditClass);
  AddButton(kIconClass, "", [this] { OnSendClicked(); });
  AddPlain(kStaticClass, "Send");
  AddLabelledIcon("Available?", [] {});
  return true;
}

void InstantMessageWindow::OnSendClicked() {
  const std::string to = to_->text();
  const std::string text = message_->text();
  if (to.empty()) return;
  const std::string key = std::to_string(hwnd()) + ":send";
  ctx_.reactor.ScheduleOnce(key, [weak = weak_from_this(), &ctx = ctx_, to, text] {
    if (!ctx.service.signed_on()) return;
    const ImOutcome outcome = ctx.service.SendInstantMessage(to, text);
    const std::shared_ptr<ClientWindow> self = weak.lock();
    const bool close = outcome != ImOutcome::kCannotReceive && outcome != ImOutcome::kNotSignedOn;
    if (close && self) self->Destroy();
    switch (outcome) {
      case ImOutcome::kDelivered:
        break;
      case ImOutcome::kCannotReceive:
        ctx.shell.ShowMessageBox(CannotReceiveText(to));
        break;
      case ImOutcome::kNotSignedOn:
        ctx.shell.ShowMessageBox(NotSignedOnText(to));
        break;
      case ImOutcome::kSwitchedOff:
        ctx.shell.ShowMessageBox(std::string(kImsOffText));
        break;
      case ImOutcome::kSwitchedOn:
        ctx.shell.ShowMessageBox(std::string(kImsOnText));
        break;
    }
  });
}

}  // namespace zorv::sim
