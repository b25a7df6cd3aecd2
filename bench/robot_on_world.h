#pragma once

// The whole robot on a simulated world built from scenario text, in virtual time, for the
// benchmarks: the world, the robot's desktop over it and the robot, with the scenario's
// clicks delivered to the robot's controls.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "client/desktop.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv::bench {

class RobotOnWorld {
 public:
  RobotOnWorld(const std::string& toml, const std::filesystem::path& data_dir) {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(toml, "bench.toml");
    if (loaded.error) throw std::runtime_error(loaded.error->ToString());
    std::filesystem::create_directories(data_dir);
    settings_.data_dir = data_dir;
    // As `zorv simulate` runs: the working files swapped in, not waited for on the disk.
    settings_.durable_working_files = false;
    duration_ = loaded.scenario->duration;
    world_ = std::make_unique<sim::SimWorld>(std::move(*loaded.scenario), loop_);
    desktop_ = std::make_unique<Desktop>(loop_, world_->window_system(), world_->client_library(),
                                         front_end_, settings_);
    robot_ = std::make_unique<Robot>(*desktop_);
    loop_.PostTask(Duration::zero(), [this] {
      robot_->Load();
      world_->set_operator_handler([this](const sim::ScenarioEvent& event) { Click(event); });
    });
  }
  ~RobotOnWorld() {
    robot_.reset();
    world_.reset();
  }

  // Runs the scenario to its end; returns the virtual seconds run.
  double Run() {
    loop_.PostTaskAt(Seconds(duration_), [this] { loop_.Quit(); });
    loop_.RunUntil(Seconds(duration_));
    return loop_.NowSeconds();
  }

  sim::SimWorld& world() { return *world_; }
  EventLoop& loop() { return loop_; }

 private:
  // Only clicks: the benchmarks script nothing else.
  void Click(const sim::ScenarioEvent& event) {
    const std::size_t dot = event.target.find('.');
    Form* form = robot_->FindForm(event.target.substr(0, dot));
    Control* control = form ? form->FindControl(event.target.substr(dot + 1)) : nullptr;
    if (control == nullptr) return;
    if (const auto down = control->on_mouse_down) down(MouseButton::kLeft, 0, 0);
    if (const auto up = control->on_mouse_up) up(MouseButton::kLeft, 0, 0);
    if (const auto click = control->on_click) click();
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  HeadlessFrontEnd front_end_;
  double duration_ = 0;
  std::unique_ptr<sim::SimWorld> world_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<Robot> robot_;
};

}  // namespace zorv::bench
