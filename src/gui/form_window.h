#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QEvent>
#include <QPoint>
#include <QWidget>

#include "forms/form.h"

class QMouseEvent;

namespace zorv::gui {

class ControlView;

// The top-level window of one of the robot's forms, with a widget for each control.
//
// The form is the truth: Sync() brings the window (caption, size, place, topmost, shown,
// minimised) and every control's widget up to date with it. What the operator does to
// the window goes back into the form: a move (a drag) sets its left and top, a restore or
// minimise from the desktop its window state. Closing it from the desktop runs the form's
// on_close (or nothing); the robot hides its windows itself.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form& form);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  Form& form() { return form_; }
  void Sync();
  // The widget of the control with that name, or null.
  QWidget* ControlWidget(const std::string& control_name) const;

  // Lets the mouse move the window as if its title bar had been grabbed, until the left
  // button is released. The desktop moves it when it can; otherwise the window follows
  // the mouse events its controls receive.
  void BeginDrag();
  bool dragging() const { return drag_ != Drag::kNone; }
  // Handles a control's mouse event while a drag is on; returns whether it was used.
  bool FilterDragEvent(QEvent::Type type, const QMouseEvent& event);
  void NoteMousePosition(QPoint global) { last_mouse_ = global; }

  // Set while the window is being destroyed: its widgets report nothing any more.
  bool detached() const { return detached_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Drag { kNone, kDesktop, kFollowMouse };
  // What the window was last made to show, in the form's terms.
  struct Shown {
    bool visible = false;
    WindowState state = WindowState::kNormal;
    bool topmost = false;
    // Nothing yet: the first Sync applies the form's place and size.
    int left = std::numeric_limits<int>::min();
    int top = std::numeric_limits<int>::min();
    int width = -1;
    int height = -1;
    std::string caption;
  };

  void SyncWindow();
  void SyncShowState();

  Form& form_;
  std::vector<std::unique_ptr<ControlView>> views_;
  Shown shown_;
  bool applying_ = false;  // the window changes because the form says so
  bool detached_ = false;
  Drag drag_ = Drag::kNone;
  QPoint drag_offset_;
  QPoint last_mouse_;
};

}  // namespace zorv::gui
