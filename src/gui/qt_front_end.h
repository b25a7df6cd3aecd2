#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "forms/front_end.h"
#include "platform/event_loop.h"

namespace zorv::gui {

class FormWindow;

// The desktop front end on Qt: each of the robot's forms is a window of its own, drawn
// with a generated skin, and the models are the truth. A timer (every 30 ms, whenever Qt
// processes events) brings every window up to date with its form; what the operator does
// goes to the forms' controls and their handlers at once, as the platform delivered it.
//
// Needs a QApplication for its whole life. A pop-up menu or message box a person's action
// opens returns when it is closed, as the platform's did, but the world does not stand
// still meanwhile: the call waits through the robot's event loop (set_event_loop), so the
// client, the timeline and every timer not held by the waiting handler go on. While a
// person's box is up the robot's windows take no input; other windows do. Those a scripted
// action opens never wait for a person (see BeginScriptedAction).
class QtFrontEnd : public FrontEnd {
 public:
  QtFrontEnd();
  ~QtFrontEnd() override;
  QtFrontEnd(const QtFrontEnd&) = delete;
  QtFrontEnd& operator=(const QtFrontEnd&) = delete;

  // The loop a person's menu or box waits through (system time: with ProcessQtEvents as its
  // idle handler). Without one the wait processes Qt's events only.
  void set_event_loop(EventLoop* loop) { loop_ = loop; }

  // Gives `form` a window, shown as the form says. The form must outlive the window (or
  // RemoveForms be called first).
  void AddForm(Form& form);
  void RemoveForms();
  // Brings every window up to date with its form now.
  void Refresh();
  // Scripted operator actions, nested ones counted. While one runs, the pop-up menu or
  // message box the robot opens is shown and the call returns at once: the menu closes at
  // the start of the next scripted action (the pick that follows a press) or after
  // `menu_timeout`, the box after `box_timeout`. A person may still pick or press OK.
  void BeginScriptedAction();
  void EndScriptedAction();
  void set_scripted_timeouts(std::chrono::milliseconds menu_timeout,
                             std::chrono::milliseconds box_timeout) {
    menu_timeout_ = menu_timeout;
    box_timeout_ = box_timeout;
  }
  // The menu a scripted press has open, or null.
  QMenu* scripted_menu() const { return scripted_menu_.data(); }

  // The window of a form and the widget of one of its controls, or null.
  QWidget* WindowOf(const Form& form) const;
  QWidget* ControlWidget(const Form& form, const std::string& control_name) const;

  // FrontEnd.
  void SetTopmost(Form& form) override;
  void MoveForm(Form& form, int left, int top) override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void FocusForm(Form& form) override;
  // Beeps; sound files are not played.
  void PlaySound(std::string_view file) override;
  void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) override;
  // Goes to on_note only (the viewer shows it).
  void Note(std::string_view text) override;
  void PopupMenu(Form& owner, MenuItem& menu) override;
  void BeginDrag(Form& form) override;

  // Observers of what the operator sees or hears, told before it is shown (texts in
  // code page 1252).
  std::function<void(std::string_view title, std::string_view text, MessageBoxIcon icon)>
      on_message_box;
  std::function<void(const std::string& file)> on_sound;
  std::function<void(const std::string& text)> on_note;

 private:
  FormWindow* Find(const Form& form) const;
  void ShowScriptedMenu(Form& owner, MenuItem& menu);
  void CloseScriptedMenu();
  void ShowScriptedMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text);
  void ShowPersonMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text);
  void PopupPersonMenu(Form& owner, MenuItem& menu);
  // Returns once `answered` holds or the loop quits.
  void WaitForPerson(const std::function<bool()>& answered);
  bool IsRobotWindow(const QWidget& window) const;

  EventLoop* loop_ = nullptr;
  std::vector<std::unique_ptr<FormWindow>> windows_;
  QTimer refresh_timer_;
  int scripted_depth_ = 0;
  std::chrono::milliseconds menu_timeout_{1500};
  std::chrono::milliseconds box_timeout_{4000};
  QPointer<QMenu> scripted_menu_;
  std::map<const QAction*, MenuItem*> scripted_actions_;
  QTimer scripted_menu_timer_;
  std::vector<QPointer<QMessageBox>> scripted_boxes_;
};

}  // namespace zorv::gui
