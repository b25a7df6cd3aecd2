#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "forms/form.h"
#include "forms/front_end.h"
#include "platform/event_loop.h"
#include "sim/sim_world.h"

class QWidget;

namespace zorv::gui {

class QtFrontEnd;

// The front end's session of a real-time run: one Qt application with a window for each of the
// robot's forms, a viewer of the simulated world (what the room, the mail service and the
// instant messages saw; the client's window tree) and the client's screen. It knows the
// robot only as its forms and its front end. Declares no Qt types, so the command line
// can drive it.
class Session {
 public:
  // Whether a session can be opened: a display to show on (or a Qt platform that needs
  // none). When not, says so on `err` with what to run instead. A display that is named
  // but cannot be reached is found only when the session is made: the process then says
  // the same and exits with 1.
  static bool CanOpen(std::ostream& err);

  // Makes the process's QApplication unless there is one already.
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The front end to give the robot; it lives as long as the session.
  FrontEnd& front_end();
  QtFrontEnd& qt_front_end();

  // See QtFrontEnd::BeginScriptedAction.
  void BeginScriptedAction();
  void EndScriptedAction();

  // Gives each form a window (shown as the form says) and makes the viewer and the
  // client's screen for `world`, not shown yet. The world's records go to the viewer, one
  // readable line each to the standard output, and then to on_record. The forms and the
  // world must outlive the session, or Close be called first.
  void Open(sim::SimWorld& world, const std::vector<Form*>& forms,
            std::vector<const Form*> keep_clear);
  // Shows the viewer and the client's screen (once) where nothing covers anything: clear
  // of each other and of the windows of the forms to keep clear, as they are placed now.
  // Meant for the moment the robot's windows have their places (after its load step);
  // Run does it after a few seconds when nobody has.
  void ShowWorldWindows();
  // Runs `loop` in real time with the session's events until it quits (the viewer's closing
  // quits it too).
  void Run(EventLoop& loop);
  // Takes every window away, before the forms and the world go.
  void Close();

  // Told each record of the world once it is shown (optional).
  std::function<void(const sim::EventRecorder::Record&)> on_record;

  // For tests.
  QWidget* viewer() const;
  QWidget* client_screen() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zorv::gui
