#pragma once

#include <memory>

#include "sim/client/client_window.h"

namespace zorv::sim {

// "Get a Member's Profile": asks for a screen name; "OK" and "Cancel" close it.
class ProfileWindow : public ClientWindow {
 public:
  using ClientWindow::ClientWindow;
  bool Build() override;
};

}  // namespace zorv::sim
