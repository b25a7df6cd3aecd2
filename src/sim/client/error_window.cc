#include "sim/client/error_window.h"

namespace zorv::sim {

bool ErrorWindow::Build() {
  if (!CreateSelf(kChildClass, "Error", mdi_client())) return false;
  AddText(kViewClass, text_);
  AddButton(kButtonClass, "OK", [this] { ReactOnce("ok", [this] { Destroy(); }); });
  return true;
}

}  // namespace zorv::sim
