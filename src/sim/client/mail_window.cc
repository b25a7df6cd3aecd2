#include "sim/client/mail_window.h"

namespace zorv::sim {

bool MailWindow::Build() {
  if (!CreateSelf(kChildClass, mail_.subject, mdi_client())) return false;
  AddText(ctx_.rich_text() ? kRichTextClass : kViewClass,
          "From: Postmaster\r\nDate: 05/12/97\r\n\r\n" + mail_.subject);
  AddLabelledIcon("Reply", [] {});
  const int id = mail_.id;
  AddLabelledIcon("Forward", [this, id] {
    ReactOnce("forward", [this, id] { ctx_.shell.OpenForwardWindow(id); });
  });
  AddLabelledIcon("Reply All", [] {});
  return true;
}

}  // namespace zorv::sim
