#pragma once

#include <string>

namespace zorv {

enum class WindowState { kNormal, kMinimized, kMaximized };

// One of the robot's own windows: its name, placement in twips and on-screen state.
// The controls it holds are added by the window that owns it.
class Form {
 public:
  explicit Form(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  int left = 0;    // twips
  int top = 0;     // twips
  int width = 0;   // twips
  int height = 0;  // twips
  bool visible = false;
  bool topmost = false;
  WindowState window_state = WindowState::kNormal;

 private:
  std::string name_;
};

}  // namespace zorv
