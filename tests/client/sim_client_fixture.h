#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv {

// The robot's platform on a simulated world: the simulated window system with the chat
// client and service a scenario describes. Tests drive the robot's client operations and
// assert on what the service recorded and on the client's windows.
class SimClientTest : public ::testing::Test {
 protected:
  // A signed-on generation-3 client in a room with Alice and Bob, fixed latency 0.05 s.
  static std::string DefaultScenario(int generation = 3) {
    return "[client]\ngeneration = " + std::to_string(generation) +
           "\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
           "[[member]]\nname = \"Alice\"\n"
           "[[member]]\nname = \"Bob\"\n";
  }

  void Load(const std::string& toml) {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(toml, "test.toml");
    ASSERT_FALSE(loaded.error) << loaded.error->ToString();
    world_ = std::make_unique<sim::SimWorld>(*loaded.scenario, loop_);
    desktop_ = std::make_unique<Desktop>(loop_, world_->window_system(),
                                         world_->client_library(), front_end_, settings_);
    loop_.RunFor(Seconds(1));  // let the client settle
  }

  Desktop& desk() { return *desktop_; }
  sim::SimWorld& world() { return *world_; }
  sim::SimWindowSystem& windows() { return world_->window_system(); }

  // Room lines the service saw, as "who: text".
  std::vector<std::string> RoomLines() const {
    std::vector<std::string> lines;
    for (const auto& e : world_->recorder().OfType("room")) {
      lines.push_back(e["who"].get<std::string>() + ": " + e["text"].get<std::string>());
    }
    return lines;
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  HeadlessFrontEnd front_end_;
  std::unique_ptr<sim::SimWorld> world_;
  std::unique_ptr<Desktop> desktop_;
};

}  // namespace zorv
