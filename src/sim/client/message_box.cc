#include "sim/client/message_box.h"

namespace zorv::sim {

bool ClientMessageBox::Build() {
  if (!CreateSelf("#32770", std::string(kMessageBoxCaption), kNoWindow)) return false;
  AddPlain(kStaticClass, "");  // the icon
  AddPlain(kStaticClass, text_);
  AddButton("Button", "OK", [this] { ReactOnce("ok", [this] { Destroy(); }); });
  return true;
}

void ClientMessageBox::OnDestroyed() {
  if (!on_dismissed_) return;
  const std::function<void()> dismissed = std::move(on_dismissed_);
  on_dismissed_ = nullptr;
  dismissed();
}

}  // namespace zorv::sim
