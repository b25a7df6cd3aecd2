#include "sim/client/about_dialog.h"

namespace zorv::sim {

bool AboutDialog::Build() {
  if (!CreateSelf(kModalClass, "About America Online", kNoWindow)) return false;
  AddPlain(kStaticClass, ctx_.generation == 3 ? "America Online for Windows\r\nVersion 3.0"
                                              : "America Online for Windows\r\nVersion 2.5");
  AddButton(kButtonClass, "OK", [this] { ReactOnce("ok", [this] { Destroy(); }); });
  return true;
}

}  // namespace zorv::sim
