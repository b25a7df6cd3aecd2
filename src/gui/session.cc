#include "gui/session.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "gui/client_screen.h"
#include "gui/qt_front_end.h"
#include "gui/qt_idle.h"
#include "gui/twips.h"
#include "gui/window_placement.h"
#include "gui/world_viewer.h"

namespace zorv::gui {
namespace {

// When nothing has shown the viewer and the client's screen by then, Run does.
constexpr int kShowWorldWindowsAfterMs = 3000;
// What a window manager's frame may add to a window, left free around the contents.
constexpr QSize kFrameAllowance(8, 32);
constexpr QSize kSmallestWorldWindow(200, 150);

void TellNoDisplay(std::ostream& err, const std::string& why) {
  err << "zorv: `zorv gui` needs a display: " << why << ".\n"
      << "zorv: run it on a virtual one:  xvfb-run -a zorv gui [SCENARIO.toml]\n"
      << "zorv: or without windows:       zorv simulate SCENARIO.toml\n";
}

// Qt ends the process when its platform cannot start (a display that cannot be reached):
// said in the program's words instead, with exit status 1.
void NoDisplayMessageHandler(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
  if (type != QtFatalMsg) {
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
    return;
  }
  const QByteArray display = qgetenv("DISPLAY");
  TellNoDisplay(std::cerr, display.isEmpty() ? "the windowing system cannot be reached"
                                             : "cannot open the display " + display.toStdString());
  std::cerr << std::flush;
  std::_Exit(1);
}

const char* IconName(MessageBoxIcon icon) {
  return icon == MessageBoxIcon::kStop ? "stop" : "information";
}

void PlaceAndShow(QWidget& window, const QRect& frame) {
  window.setMinimumSize(kSmallestWorldWindow);
  window.move(frame.topLeft());
  window.resize(frame.size() - kFrameAllowance);
  window.show();
}

}  // namespace

struct Session::Parts {
  Parts() {
    if (QApplication::instance() == nullptr) {
      const QtMessageHandler before = qInstallMessageHandler(NoDisplayMessageHandler);
      application = std::make_unique<QApplication>(argc, argv);
      qInstallMessageHandler(before);
      QApplication::setApplicationName("zorv");
    }
    front_end = std::make_unique<QtFrontEnd>();
  }

  int argc = 1;
  char program[5] = "zorv";
  char* argv[2] = {program, nullptr};
  std::unique_ptr<QApplication> application;
  // After the application, before everything that shows: the windows go first.
  std::unique_ptr<QtFrontEnd> front_end;
  sim::SimWorld* world = nullptr;
  std::unique_ptr<WorldViewer> viewer;
  std::unique_ptr<ClientScreen> client_screen;
  std::vector<const Form*> keep_clear;
  bool world_windows_shown = false;
};

bool Session::CanOpen(std::ostream& err) {
  if (QApplication::instance() != nullptr) return true;
  // A platform chosen by hand may need no display (offscreen, vnc).
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "xcb" && !platform.startsWith("wayland")) return true;
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return true;
  }
  TellNoDisplay(err, "DISPLAY is not set");
  return false;
}

Session::Session() : parts_(std::make_unique<Parts>()) {}

Session::~Session() {
  Close();
  parts_->front_end.reset();
}

FrontEnd& Session::front_end() { return *parts_->front_end; }
QtFrontEnd& Session::qt_front_end() { return *parts_->front_end; }
void Session::BeginScriptedAction() { parts_->front_end->BeginScriptedAction(); }
void Session::EndScriptedAction() { parts_->front_end->EndScriptedAction(); }
QWidget* Session::viewer() const { return parts_->viewer.get(); }
QWidget* Session::client_screen() const { return parts_->client_screen.get(); }

void Session::Open(sim::SimWorld& world, const std::vector<Form*>& forms,
                   std::vector<const Form*> keep_clear) {
  Parts& p = *parts_;
  p.world = &world;
  p.keep_clear = std::move(keep_clear);
  p.viewer = std::make_unique<WorldViewer>(world);
  p.client_screen = std::make_unique<ClientScreen>(world);
  WorldViewer* viewer = p.viewer.get();
  world.recorder().set_on_record([this, viewer](const sim::EventRecorder::Record& record) {
    std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    viewer->AddRecord(record);
    if (on_record) on_record(record);
  });
  QtFrontEnd& front_end = *p.front_end;
  // The robot and the world share the loop: a person's box waits through it.
  front_end.set_event_loop(&world.loop());
  front_end.on_message_box = [&world](std::string_view title, std::string_view text,
                                      MessageBoxIcon icon) {
    world.recorder().MessageBox(std::string(title), std::string(text), IconName(icon));
  };
  front_end.on_sound = [&world](const std::string& file) { world.recorder().Sound(file); };
  front_end.on_note = [&world, viewer](const std::string& text) {
    viewer->ShowNote(text);
    world.recorder().Note(text);
  };
  for (Form* form : forms) front_end.AddForm(*form);
}

void Session::ShowWorldWindows() {
  Parts& p = *parts_;
  if (p.world_windows_shown || !p.viewer) return;
  p.world_windows_shown = true;
  p.front_end->Refresh();
  QRect taken;
  // A hidden window keeps its place too: the status window shows there when serving starts.
  for (const Form* form : p.keep_clear) {
    taken |= QRect(TwipsToPixels(form->left), TwipsToPixels(form->top),
                   TwipsToPixels(form->width), TwipsToPixels(form->height));
    const QWidget* window = p.front_end->WindowOf(*form);
    if (window != nullptr && window->isVisible()) taken |= window->frameGeometry();
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect space = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  const WorldWindowPlaces places = PlaceWorldWindows(space, taken);
  PlaceAndShow(*p.client_screen, places.client_screen);
  PlaceAndShow(*p.viewer, places.viewer);
}

void Session::Run(EventLoop& loop) {
  Parts& p = *parts_;
  if (p.viewer) p.viewer->on_closed = [&loop] { loop.Quit(); };
  QTimer fallback;
  fallback.setSingleShot(true);
  QObject::connect(&fallback, &QTimer::timeout, [this] { ShowWorldWindows(); });
  fallback.start(kShowWorldWindowsAfterMs);
  loop.SetIdleHandler([](Duration max_wait) { ProcessQtEvents(max_wait); });
  loop.RunUntil(EventLoop::kNever);
  loop.SetIdleHandler({});
}

void Session::Close() {
  Parts& p = *parts_;
  p.front_end->RemoveForms();
  p.front_end->set_event_loop(nullptr);
  p.front_end->on_note = nullptr;
  p.front_end->on_message_box = nullptr;
  p.front_end->on_sound = nullptr;
  if (p.world != nullptr) p.world->recorder().set_on_record({});
  p.client_screen.reset();
  p.viewer.reset();
  p.world = nullptr;
}

}  // namespace zorv::gui
