#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/sim_window_system.h"

namespace zorv::sim {

// A window system for control tests; the robot's side is `robot()`.
class SimControlsTest : public ::testing::Test {
 protected:
  WindowDescription Describe(const std::string& class_name, const std::string& caption = {}) {
    return WindowDescription{class_name, caption, parent_, {}, true};
  }
  WindowSystem& robot() { return windows_; }
  static LParam Text(const char* s) { return reinterpret_cast<LParam>(s); }
  static LParam Buffer(char* b) { return reinterpret_cast<LParam>(b); }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  SimWindowSystem windows_{loop_};
  Hwnd parent_ = windows_.CreateWindow({"AOL Child", "parent", kNoWindow, {}, true});
};

}  // namespace zorv::sim
