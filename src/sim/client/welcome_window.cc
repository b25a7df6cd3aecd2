#include "sim/client/welcome_window.h"

namespace zorv::sim {

bool WelcomeWindow::Build() {
  if (!CreateSelf(kChildClass, "Welcome, " + screen_name_ + "!", mdi_client())) return false;
  if (ctx_.rich_text()) AddText(kRichTextClass, "Top stories of the day");
  AddLabelledIcon("Top News", [] {});
  AddLabelledIcon("Channels", [] {});
  AddLabelledIcon("What's Hot", [] {});
  AddLabelledIcon("People Connection", [] {});
  return true;
}

}  // namespace zorv::sim
