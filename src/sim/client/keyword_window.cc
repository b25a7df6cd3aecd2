#include "sim/client/keyword_window.h"

namespace zorv::sim {

bool KeywordWindow::Build() {
  if (!CreateSelf(kChildClass, "Keyword", mdi_client())) return false;
  AddPlain(kStaticClass, "Type a keyword or a link and click Go:");
  keyword_ = AddText(kEditClass);
  AddButton(kButtonClass, "Go", [this] {
    const std::string link = keyword_->text();
    ReactOnce("go", [this, link] {
      ClientShell& shell = ctx_.shell;
      Destroy();
      shell.GoTo(link);
    });
  });
  AddButton(kButtonClass, "Cancel", [this] { ReactOnce("go", [this] { Destroy(); }); });
  return true;
}

}  // namespace zorv::sim
