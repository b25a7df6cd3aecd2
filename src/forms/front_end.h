#pragma once

#include <string>
#include <string_view>

#include "forms/form.h"
#include "forms/menu_item.h"

namespace zorv {

enum class MessageBoxIcon { kInformation = 64, kStop = 16 };

// What the robot asks of the desktop for its own windows and the sound device. The Qt
// front end renders it; the headless one records it for tests and simulation.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Shows the form above every window that is not topmost, without activating it.
  virtual void SetTopmost(Form& form) = 0;
  // Moves the form without changing its size (twips; may be negative).
  virtual void MoveForm(Form& form, int left, int top) = 0;
  virtual int ScreenWidth() const = 0;   // twips
  virtual int ScreenHeight() const = 0;  // twips
  virtual void FocusForm(Form& form) = 0;
  // Starts playing a sound file and returns at once; a missing file plays nothing.
  virtual void PlaySound(std::string_view file) = 0;
  virtual void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) = 0;
  // Tells the operator something that is not worth a message box (a wait that gave up).
  virtual void Note(std::string_view text) = 0;
  // Pops up `menu`'s items at the mouse position and returns when it has closed (after the
  // command picked, if any, has run).
  virtual void PopupMenu(Form& owner, MenuItem& menu) = 0;
  // Lets the mouse move the form as if its title bar had been grabbed (the platform's
  // ReleaseCapture and WM_NCLBUTTONDOWN with HTCAPTION).
  virtual void BeginDrag(Form& form) = 0;
};

}  // namespace zorv
