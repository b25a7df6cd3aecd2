#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sim/client/client_window.h"

namespace zorv::sim {

// The client's "America Online" message box: a top-level "#32770" window holding the
// icon static, the message static and an "OK" button that closes it. `on_dismissed`
// runs when the box has gone, however it went.
class ClientMessageBox : public ClientWindow {
 public:
  ClientMessageBox(ClientContext& context, std::string text,
                   std::function<void()> on_dismissed = {})
      : ClientWindow(context), text_(std::move(text)), on_dismissed_(std::move(on_dismissed)) {}
  bool Build() override;
  const std::string& text() const { return text_; }

 protected:
  void OnDestroyed() override;

 private:
  std::string text_;
  std::function<void()> on_dismissed_;
};

}  // namespace zorv::sim
