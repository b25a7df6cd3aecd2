#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/front_end.h"

namespace zorv {

// A front end without a screen: applies placement to the form models and records every
// request, in order, for tests and the event stream.
class HeadlessFrontEnd : public FrontEnd {
 public:
  struct Placement {
    std::string form;
    int left;
    int top;
  };
  struct MessageBoxShown {
    std::string title;
    std::string text;
    MessageBoxIcon icon;
  };

  // 640 x 480 pixels at 15 twips a pixel.
  HeadlessFrontEnd(int screen_width = 9600, int screen_height = 7200)
      : screen_width_(screen_width), screen_height_(screen_height) {}

  void SetTopmost(Form& form) override;
  void MoveForm(Form& form, int left, int top) override;
  int ScreenWidth() const override { return screen_width_; }
  int ScreenHeight() const override { return screen_height_; }
  void FocusForm(Form& form) override;
  void PlaySound(std::string_view file) override;
  void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) override;
  void Note(std::string_view text) override;
  // Records the menu; nothing is picked (a scenario picks items by name instead).
  void PopupMenu(Form& owner, MenuItem& menu) override;
  // Records the drag; a headless desktop has no mouse to follow.
  void BeginDrag(Form& form) override;

  // Observers of what the operator would see or hear, for the event stream.
  std::function<void(const MessageBoxShown&)> on_message_box;
  std::function<void(const std::string& file)> on_sound;
  std::function<void(const std::string& text)> on_note;

  const std::vector<std::string>& topmost_requests() const { return topmost_requests_; }
  const std::vector<Placement>& moves() const { return moves_; }
  const std::vector<std::string>& focus_requests() const { return focus_requests_; }
  const std::vector<std::string>& sounds() const { return sounds_; }
  const std::vector<MessageBoxShown>& message_boxes() const { return message_boxes_; }
  const std::vector<std::string>& notes() const { return notes_; }
  const std::vector<std::string>& popup_menus() const { return popup_menus_; }
  const std::vector<std::string>& drags() const { return drags_; }

 private:
  int screen_width_;
  int screen_height_;
  std::vector<std::string> topmost_requests_;
  std::vector<Placement> moves_;
  std::vector<std::string> focus_requests_;
  std::vector<std::string> sounds_;
  std::vector<MessageBoxShown> message_boxes_;
  std::vector<std::string> notes_;
  std::vector<std::string> popup_menus_;
  std::vector<std::string> drags_;
};

}  // namespace zorv
