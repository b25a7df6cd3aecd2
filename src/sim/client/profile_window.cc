#include "sim/client/profile_window.h"

namespace zorv::sim {

bool ProfileWindow::Build() {
  if (!CreateSelf(kChildClass, "Get a Member's Profile", mdi_client())) return false;
  AddPlain(kStaticClass, "Enter the screen name of the member:");
  AddText(kEditClass);
  AddButton(kButtonClass, "OK", [this] { ReactOnce("close", [this] { Destroy(); }); });
  AddButton(kButtonClass, "Cancel", [this] { ReactOnce("close", [this] { Destroy(); }); });
  return true;
}

}  // namespace zorv::sim
