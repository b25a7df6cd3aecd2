#pragma once

#include <functional>
#include <string>

namespace zorv {

enum class MouseButton { kLeft = 1, kRight = 2, kMiddle = 4 };

// A control of one of the robot's windows: its designer name, placement in twips within
// its window, visibility, and the events the front end raises on it. Handlers are the
// robot's; the front end calls them exactly as the platform delivered the events.
class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  // What kind of control this is ("Label", "ListBox" ...), for dumps and viewers.
  virtual const char* kind() const = 0;

  int left = 0;    // twips
  int top = 0;     // twips
  int width = 0;   // twips
  int height = 0;  // twips
  bool visible = true;
  bool enabled = true;

  std::function<void()> on_click;
  std::function<void()> on_dbl_click;
  // Button, and the position in twips within the control.
  std::function<void(MouseButton, int x, int y)> on_mouse_down;
  std::function<void(MouseButton, int x, int y)> on_mouse_up;
  // The buttons held (0 for none) and the position.
  std::function<void(int buttons, int x, int y)> on_mouse_move;

 private:
  std::string name_;
};

// A caption on the window's background; some carry state as well as showing it.
class Label : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "Label"; }
  std::string caption;
};

// An editable text box. `sel_start` is the caret position.
class TextBox : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "TextBox"; }
  std::string text;
  int sel_start = 0;
  // A key typed into the box, before it changes the text: the handler may replace the key
  // (0 swallows it). 13 is Enter.
  std::function<void(int& key_ascii)> on_key_press;
};

// A picture (a button image or a background): only its role matters, the artwork is the
// front end's.
class Picture : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "Picture"; }
  std::string artwork;
};

// A bevelled container with an optional caption that reports clicks.
class Panel3D : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "Panel3D"; }
  std::string caption;
};

}  // namespace zorv
