#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "sim/sim_window_system.h"

namespace zorv {

// The robot's platform on a bare simulated window system, for the locating primitives
// that need no chat client: tests build the few windows they look for.
class WindowTreeTest : public ::testing::Test {
 protected:
  struct NoClientLibrary : ClientLibrary {
    int AOLGetList(int, char*, std::size_t) override { return 0; }
  };

  Hwnd Make(std::string class_name, std::string caption, Hwnd parent = kNoWindow) {
    return windows_.CreateWindow({std::move(class_name), std::move(caption), parent, {}, true});
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  sim::SimWindowSystem windows_{loop_};
  NoClientLibrary library_;
  HeadlessFrontEnd front_end_;
  Desktop p_{loop_, windows_, library_, front_end_, settings_};
};

}  // namespace zorv
