#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sim/client/client_window.h"

namespace zorv::sim {

// "Send Instant Message": "To:" and the recipient box after it, the message box (the
// next window in generation 25, a rich-text control in generation 3) and the send button
// right after it. A click on send commits the message as the boxes hold it; its outcome
// comes after the latency even if the window has been closed meanwhile: delivered (the
// window closes), an "America Online" box saying why not (the window stays), or, for
// "$im_off" / "$im_on", the switch and an acknowledgement box.
class InstantMessageWindow : public ClientWindow {
 public:
  using ClientWindow::ClientWindow;
  bool Build() override;

  Hwnd recipient_box() const { return to_->hwnd(); }
  Hwnd message_box() const { return message_->hwnd(); }

 private:
  void OnSendClicked();

  std::shared_ptr<TextWindow> to_;
  std::shared_ptr<TextWindow> message_;
};

// The client's answers to an instant message that did not get through.
std::string CannotReceiveText(const std::string& name);
std::string NotSignedOnText(const std::string& name);
inline constexpr std::string_view kImsOffText = "You are now ignoring Instant Messages.";
inline constexpr std::string_view kImsOnText = "You are now accepting Instant Messages.";

}  // namespace zorv::sim
