#include "sim/client/preferences_window.h"

namespace zorv::sim {

bool PreferencesWindow::Build() {
  if (!CreateSelf(kChildClass, "Preferences", mdi_client())) return false;
  AddLabelledIcon("General", [] {});
  AddLabelledIcon("Mail",
                  [this] { ReactOnce("mail", [this] { ctx_.shell.OpenMailPreferences(); }); });
  AddLabelledIcon("Graphics", [] {});
  AddLabelledIcon("Passwords", [] {});
  return true;
}

bool MailPreferencesDialog::Build() {
  if (!CreateSelf(kModalClass, "Mail Preferences", kNoWindow)) return false;
  confirm_ =
      AddCheckBox("Confirm mail after it has been sent", ctx_.mail_preferences.confirm_after_send);
  close_ = AddCheckBox("Close mail after it has been sent", ctx_.mail_preferences.close_after_send);
  AddButton(kButtonClass, "OK", [this] {
    ReactOnce("close", [this] {
      ctx_.mail_preferences.confirm_after_send = confirm_->checked();
      ctx_.mail_preferences.close_after_send = close_->checked();
      Destroy();
    });
  });
  AddButton(kButtonClass, "Cancel", [this] { ReactOnce("close", [this] { Destroy(); }); });
  return true;
}

}  // namespace zorv::sim
