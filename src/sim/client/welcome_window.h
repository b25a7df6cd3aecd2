#pragma once

#include <string>

#include "sim/client/client_window.h"

namespace zorv::sim {

// "Welcome, <name>!", shown while signed on. A generation 3 client shows its news in a
// rich-text control; generation 25 has none.
class WelcomeWindow : public ClientWindow {
 public:
  WelcomeWindow(ClientContext& context, std::string screen_name)
      : ClientWindow(context), screen_name_(std::move(screen_name)) {}
  bool Build() override;

 private:
  std::string screen_name_;
};

}  // namespace zorv::sim
