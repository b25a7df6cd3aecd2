#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QMainWindow>
#include <QTimer>

#include "sim/event_recorder.h"
#include "sim/sim_world.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zorv::gui {

// A window onto the simulated world, beside the robot's own: what the room, the mail
// service and the instant messages saw (the records, as they come), the chat client's
// window tree (refreshed every second), a line to say in the room as a member, and a
// status line for what the robot tells its operator.
class WorldViewer : public QMainWindow {
 public:
  explicit WorldViewer(sim::SimWorld& world);
  WorldViewer(const WorldViewer&) = delete;
  WorldViewer& operator=(const WorldViewer&) = delete;

  // Appends one record (as the recorder makes it) to the transcript.
  void AddRecord(const sim::EventRecorder::Record& record);
  // Shows a note of the robot's (code page 1252) on the status line.
  void ShowNote(std::string_view text);
  void RefreshTree();

  // The member chooser, the line and the Say button, for tests.
  QComboBox& member() { return *member_; }
  QLineEdit& line() { return *line_; }
  QString transcript() const;
  QString tree() const;
  QString status() const;

  // The operator closed the viewer.
  std::function<void()> on_closed;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Posts the line to the world's loop as the chosen member's, like a scripted "say".
  void Say();

  sim::SimWorld& world_;
  QPlainTextEdit* transcript_;
  QPlainTextEdit* tree_;
  QComboBox* member_;
  QLineEdit* line_;
  QLabel* status_;
  QTimer tree_timer_;
  std::string shown_tree_;
};

}  // namespace zorv::gui
