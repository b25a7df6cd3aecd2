#pragma once

#ifdef _WIN32
#include <string>

#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/win32/win32_client_library.h"
#include "platform/win32/win32_window_system.h"
#include "robot/robot.h"
#include "sim/event_recorder.h"

namespace zorv {

// The robot on the Win32 desktop, on one real-time loop: the window system that reaches
// every process's windows, the client library, a headless front end whose message boxes,
// sounds and notes go into the robot's own event recorder (the window system's notes too).
// Nothing runs until the robot is loaded.
class DesktopRobot {
 public:
  explicit DesktopRobot(Settings& settings);
  DesktopRobot(const DesktopRobot&) = delete;
  DesktopRobot& operator=(const DesktopRobot&) = delete;
  // With ZORV_CROSS_PROCESS_COUNTS set, tells on stderr how many messages the run sent to
  // other processes.
  ~DesktopRobot();

  EventLoop& loop() { return loop_; }
  Robot& robot() { return robot_; }
  sim::EventRecorder& recorder() { return recorder_; }

 private:
  EventLoop loop_;
  win32::Win32WindowSystem windows_{loop_};
  win32::Win32ClientLibrary library_{windows_};
  HeadlessFrontEnd front_end_;
  sim::EventRecorder recorder_{[this] { return loop_.NowSeconds(); }};
  Desktop desktop_;
  Robot robot_;
};

}  // namespace zorv
#endif
