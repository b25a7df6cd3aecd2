#pragma once

#include <string>

#include "forms/form.h"

namespace zorv {

// Adds a control to a form at its place in twips, as a window description lays it out.
template <typename T>
T& Place(Form& form, std::string name, int left, int top, int width, int height,
         bool visible = true) {
  T& control = form.Add<T>(std::move(name));
  control.left = left;
  control.top = top;
  control.width = width;
  control.height = height;
  control.visible = visible;
  return control;
}

// A label one line (225 twips) high unless told otherwise.
inline Label& PlaceLabel(Form& form, std::string name, std::string caption, int left, int top,
                         int width, int height = 225, bool visible = true) {
  Label& label = Place<Label>(form, std::move(name), left, top, width, height, visible);
  label.caption = std::move(caption);
  return label;
}

inline Panel3D& PlacePanel(Form& form, std::string name, std::string caption, int left, int top,
                           int width, int height) {
  Panel3D& panel = Place<Panel3D>(form, std::move(name), left, top, width, height);
  panel.caption = std::move(caption);
  return panel;
}

}  // namespace zorv
