#pragma once

#include <memory>

#include "sim/client/client_window.h"

namespace zorv::sim {

// "Preferences": a labelled icon button a group of settings; the one after "Mail" opens
// the "Mail Preferences" dialog.
class PreferencesWindow : public ClientWindow {
 public:
  using ClientWindow::ClientWindow;
  bool Build() override;
};

// The modal "Mail Preferences" (a top-level "_AOL_Modal"): the two check boxes, "OK"
// (takes the boxes' states) and "Cancel". WM_CLOSE closes it as Cancel does.
class MailPreferencesDialog : public ClientWindow {
 public:
  using ClientWindow::ClientWindow;
  bool Build() override;

 private:
  std::shared_ptr<CheckBox> confirm_;
  std::shared_ptr<CheckBox> close_;
};

}  // namespace zorv::sim
