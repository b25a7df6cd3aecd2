#pragma once

#include <memory>
#include <string>

#include "sim/client/client_window.h"

namespace zorv::sim {

// The client's "America Online" message box: a top-level "#32770" window holding the
// icon static, the message static and an "OK" button that closes it.
class ClientMessageBox : public ClientWindow {
 public:
  ClientMessageBox(ClientContext& context, std::string text)
      : ClientWindow(context), text_(std::move(text)) {}
  bool Build() override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace zorv::sim
