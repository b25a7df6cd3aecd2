#pragma once

#include <functional>

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include "forms/control.h"

class QMouseEvent;

namespace zorv::gui {

class FormWindow;

// Whether the widget sees the mouse events after the control has: an editor does (to
// place its caret), a list does not (the control's press decides the selection).
enum class PassOn { kNo, kYes };

// Turns the mouse events of one control's widget into the control's events, as the
// platform delivered them: a press raises MouseDown; a release MouseUp and then, for the
// left button released over the control, Click; the second press of a double-click
// DblClick instead of MouseDown (and its release no Click); a move MouseMove with the
// buttons held. Positions are twips within the control. While the control's window is
// being dragged the events move the window instead. A disabled control gets nothing.
//
// Handlers run at once, inside the Qt event: the robot may wait in them, and every other
// event (this control's release among them) is delivered meanwhile.
class ControlInput : public QObject {
 public:
  // `area` is the widget the control's positions are measured in; the filter may sit on a
  // child of it (a list's viewport). `select_at`, for lists, picks the entry under a press
  // before the handlers run.
  ControlInput(Control& control, FormWindow& window, QWidget& area, PassOn pass_on,
               std::function<void(QPoint)> select_at = {});

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Returns whether the control has used the event.
  bool OnMouse(QEvent::Type type, const QMouseEvent& event);

  Control& control_;
  FormWindow& window_;
  QWidget& area_;
  PassOn pass_on_;
  std::function<void(QPoint)> select_at_;
  bool in_double_click_ = false;
};

}  // namespace zorv::gui
