#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/operator_actions.h"
#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "platform/text.h"
#include "robot/robot.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"
#include "support/scratch_dir.h"

namespace zorv {

// The whole robot on a simulated world built from scenario text, in virtual time. Tests
// drive it as the operator and the room do, then assert on what the service recorded
// (room lines, mails, instant messages) and on the robot's controls.
class RobotTest : public ::testing::Test {
 protected:
  // A signed-on generation-3 client in a room with Alice and Bob, five FlashMails, fixed
  // latency 0.05 s.
  static std::string DefaultScenario(int generation = 3) {
    return "[client]\ngeneration = " + std::to_string(generation) +
           "\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
           "[[member]]\nname = \"Alice\"\n"
           "[[member]]\nname = \"Bob\"\n"
           "[[mail]]\nsubject = \"Elvis - live 1977\"\n"
           "[[mail]]\nsubject = \"Queen - Wembley\"\n"
           "[[mail]]\nsubject = \"Doors - LA Woman\"\n"
           "[[mail]]\nsubject = \"Elvis - Hawaii\"\n"
           "[[mail]]\nsubject = \"Prince - 1999\"\n";
  }

  // Builds the world and the robot; with `load`, runs the main window's load step.
  void Start(const std::string& toml, bool load = true) {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(toml, "test.toml");
    ASSERT_FALSE(loaded.error) << loaded.error->ToString();
    data_dir_ = test::ScratchDir("zorv-robot-");
    std::filesystem::remove_all(data_dir_);
    std::filesystem::create_directories(data_dir_);
    settings_.data_dir = data_dir_;
    world_ = std::make_unique<sim::SimWorld>(*loaded.scenario, loop_);
    desktop_ = std::make_unique<Desktop>(loop_, world_->window_system(),
                                         world_->client_library(), front_end_, settings_);
    robot_ = std::make_unique<Robot>(*desktop_);
    loop_.RunFor(Seconds(0.5));  // the client comes up
    if (load) robot_->Load();
  }

  void TearDown() override {
    robot_.reset();
    world_.reset();
    if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_);
  }

  Robot& robot() { return *robot_; }
  Engine& engine() { return robot_->engine; }
  sim::SimWorld& world() { return *world_; }
  Desktop& desk() { return *desktop_; }

  void RunFor(double seconds) { loop_.RunFor(Seconds(seconds)); }
  // A member's line in the room, now.
  void Say(const std::string& who, const std::string& text) {
    world_->service().MemberSays(who, Utf8ToCp1252(text));
  }
  // An operator action as a scenario would script it ("Server.Picture16", item, text).
  void Operate(sim::ScenarioEvent::Kind kind, const std::string& target,
               std::optional<std::string> item = std::nullopt, std::string text = {},
               bool enter = false) {
    sim::ScenarioEvent event;
    event.kind = kind;
    event.target = target;
    event.item = std::move(item);
    event.text = std::move(text);
    event.enter = enter;
    ASSERT_TRUE(DeliverOperatorAction(*robot_, event)) << target;
  }
  void Click(const std::string& target, std::optional<std::string> item = std::nullopt) {
    Operate(sim::ScenarioEvent::Kind::kClick, target, std::move(item));
  }
  void Menu(const std::string& name_or_caption) {
    Operate(sim::ScenarioEvent::Kind::kMenu, name_or_caption);
  }

  // What the service saw, texts in UTF-8.
  std::vector<std::string> RoomLines() const {
    std::vector<std::string> lines;
    for (const auto& e : world_->recorder().OfType("room")) {
      lines.push_back(e["who"].get<std::string>() + ": " + e["text"].get<std::string>());
    }
    return lines;
  }
  // Lines the robot itself said, texts in UTF-8.
  std::vector<std::string> RobotLines() const {
    std::vector<std::string> lines;
    for (const auto& e : world_->recorder().OfType("room")) {
      if (e["who"] == "ZorvBot") lines.push_back(e["text"].get<std::string>());
    }
    return lines;
  }
  std::vector<nlohmann::json> Mails() const { return world_->recorder().OfType("mail"); }
  std::vector<nlohmann::json> RefusedMails() const {
    return world_->recorder().OfType("mail_refused");
  }
  std::vector<nlohmann::json> Ims() const { return world_->recorder().OfType("im"); }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  HeadlessFrontEnd front_end_;
  std::filesystem::path data_dir_;
  std::unique_ptr<sim::SimWorld> world_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<Robot> robot_;
};

}  // namespace zorv
