// The window-system contract's tests on the simulated window system.
#include "support/window_system_contract.h"

#include "platform/settings.h"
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

std::unique_ptr<Backend> MakeSimBackend() { return std::make_unique<SimBackend>(); }

INSTANTIATE_TEST_SUITE_P(Sim, WindowSystemContract, ::testing::Values(&MakeSimBackend));

}  // namespace
}  // namespace zorv::contract
