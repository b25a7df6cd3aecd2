#pragma once

#include "sim/client/client_window.h"

namespace zorv::sim {

// An open mail, captioned with its subject: its text, then labelled icon buttons; the
// window titled "Forward" is followed by the forward button, which opens a forward
// window for this mail.
class MailWindow : public ClientWindow {
 public:
  MailWindow(ClientContext& context, ServiceMail mail)
      : ClientWindow(context), mail_(std::move(mail)) {}
  bool Build() override;

  const ServiceMail& mail() const { return mail_; }

 private:
  ServiceMail mail_;
};

}  // namespace zorv::sim
