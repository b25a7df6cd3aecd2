// The window-system contract's tests on user32 (Wine's, here), beside the simulated window
// system, with the same bodies: windows made and used in this process.
#include "support/window_system_contract.h"

#include "platform/settings.h"
#include "platform/win32/win32_window_system.h"
#include "sim/sim_window_system.h"

namespace zorv::contract {
namespace {

class SimBackend : public Backend {
 public:
  WindowSystem& windows() override { return windows_; }
  WindowHost& host() override { return windows_; }
  EventLoop& loop() override { return loop_; }
  bool shared_desktop() const override { return false; }
  bool parent_destroyed_first() const override { return false; }

 private:
  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  sim::SimWindowSystem windows_{loop_};
};

class Win32Backend : public Backend {
 public:
  WindowSystem& windows() override { return windows_; }
  WindowHost& host() override { return windows_; }
  EventLoop& loop() override { return loop_; }
  bool shared_desktop() const override { return true; }
  bool parent_destroyed_first() const override { return true; }

 private:
  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  win32::Win32WindowSystem windows_{loop_};
};

std::unique_ptr<Backend> MakeSimBackend() { return std::make_unique<SimBackend>(); }
std::unique_ptr<Backend> MakeWin32Backend() { return std::make_unique<Win32Backend>(); }

INSTANTIATE_TEST_SUITE_P(Sim, WindowSystemContract, ::testing::Values(&MakeSimBackend));
INSTANTIATE_TEST_SUITE_P(User32, WindowSystemContract, ::testing::Values(&MakeWin32Backend));

}  // namespace
}  // namespace zorv::contract
