#pragma once

#include "sim/client/client_window.h"

namespace zorv::sim {

// The modal "About America Online" window; "OK" closes it.
class AboutDialog : public ClientWindow {
 public:
  using ClientWindow::ClientWindow;
  bool Build() override;
};

}  // namespace zorv::sim
