#include "forms/headless_front_end.h"

namespace zorv {

void HeadlessFrontEnd::SetTopmost(Form& form) {
  form.visible = true;
  form.topmost = true;
  topmost_requests_.push_back(form.name());
}

void HeadlessFrontEnd::MoveForm(Form& form, int left, int top) {
  form.left = left;
  form.top = top;
  moves_.push_back({form.name(), left, top});
}

void HeadlessFrontEnd::FocusForm(Form& form) { focus_requests_.push_back(form.name()); }

void HeadlessFrontEnd::PlaySound(std::string_view file) {
  sounds_.emplace_back(file);
  if (on_sound) on_sound(sounds_.back());
}

void HeadlessFrontEnd::ShowMessageBox(std::string_view title, std::string_view text,
                                      MessageBoxIcon icon) {
  message_boxes_.push_back({std::string(title), std::string(text), icon});
  if (on_message_box) on_message_box(message_boxes_.back());
}

void HeadlessFrontEnd::Note(std::string_view text) {
  notes_.emplace_back(text);
  if (on_note) on_note(notes_.back());
}

void HeadlessFrontEnd::PopupMenu(Form& owner, MenuItem& menu) {
  popup_menus_.push_back(owner.name() + "." + menu.name());
}

void HeadlessFrontEnd::BeginDrag(Form& form) { drags_.push_back(form.name()); }

}  // namespace zorv
