#pragma once

#include <memory>

#include <QWidget>

#include "forms/control.h"

namespace zorv::gui {

class FormWindow;

// The widget of one control on its form's window. Sync() brings it up to date with the
// control (place, visibility, enabled state and contents); what the operator does to it
// goes to the control and its handlers.
class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual Control& control() = 0;
  virtual QWidget& widget() = 0;
  virtual void Sync() = 0;
  // Stops reporting to the control (before the widget goes away).
  virtual void Detach();
};

// A view of the right kind for the control: a label, a picture, a 3-D panel, a list box
// or a text box (multi-line when it is more than two lines high). `window` is its parent.
std::unique_ptr<ControlView> MakeControlView(Control& control, FormWindow& window);

}  // namespace zorv::gui
