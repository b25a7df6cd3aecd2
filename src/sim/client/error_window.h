#pragma once

#include <memory>
#include <string>

#include "sim/client/client_window.h"

namespace zorv::sim {

// The "Error" window a send can end in: its "_AOL_View" holds the text, "OK" closes it.
class ErrorWindow : public ClientWindow {
 public:
  ErrorWindow(ClientContext& context, std::string text)
      : ClientWindow(context), text_(std::move(text)) {}
  bool Build() override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace zorv::sim
