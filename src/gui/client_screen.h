#pragma once

#include <map>
#include <memory>

#include <QMainWindow>
#include <QTimer>

#include "gui/client_snapshot.h"
#include "sim/sim_world.h"

class QMdiArea;
class QMdiSubWindow;

namespace zorv::gui {

class PaneView;

// The simulated chat client as its user would see it, live as the robot works it: the
// frame's caption and menu bar, its document windows (welcome, chat room with transcript
// and member list, mailboxes, open mails, forward and compose windows, instant messages,
// the error window) tiled in the frame, and its message boxes and dialogs above them.
//
// It only reads the client's windows (see TakeClientSnapshot), every `kRefreshMs` and on
// Refresh(); nothing a person does in it reaches the client.
class ClientScreen : public QMainWindow {
 public:
  explicit ClientScreen(sim::SimWorld& world);
  ~ClientScreen() override;
  ClientScreen(const ClientScreen&) = delete;
  ClientScreen& operator=(const ClientScreen&) = delete;

  void Refresh();

  const ClientSnapshot& shown() const { return shown_; }
  // The window showing a client window, or null.
  QMdiSubWindow* WindowOf(Hwnd hwnd) const;
  QMdiArea& area() { return *area_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Shown {
    QMdiSubWindow* window = nullptr;
    std::unique_ptr<PaneView> view;
  };

  void SyncMenuBar();
  // Brings the window of `pane` up to date, making it when new; returns whether it is new.
  bool SyncPane(const ClientPane& pane, bool dialog);
  void Arrange();

  sim::SimWorld& world_;
  QMdiArea* area_;
  QTimer timer_;
  ClientSnapshot shown_;
  bool shown_once_ = false;
  std::map<Hwnd, Shown> windows_;
};

}  // namespace zorv::gui
