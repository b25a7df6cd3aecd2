#pragma once

#include <memory>

#include "sim/client/client_window.h"

namespace zorv::sim {

// "Keyword": a keyword or link box; "Go" goes there.
class KeywordWindow : public ClientWindow {
 public:
  using ClientWindow::ClientWindow;
  bool Build() override;

 private:
  std::shared_ptr<TextWindow> keyword_;
};

}  // namespace zorv::sim
