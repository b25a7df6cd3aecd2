#include "app/soak/restart_run.h"

#include <deque>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/soak/restart_checks.h"
#include "app/soak/restart_scenario.h"
#include "app/soak/robot_life.h"
#include "app/soak/scenario_toml.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv::soak {

SeedResult RunRestartSeed(std::uint64_t seed, double duration, const std::filesystem::path& scratch) {
  SeedResult result;
  result.seed = seed;
  const RestartPlan plan = MakeRestartPlan(seed, duration);
  sim::ScenarioLoadResult loaded =
      sim::LoadScenarioText(ScenarioToToml(plan.scenario), "seed-" + std::to_string(seed) + ".toml");
  if (!loaded.scenario) {
    result.violations.push_back("the scenario does not load: " + loaded.error->ToString());
    return result;
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  std::filesystem::create_directories(scratch, ignored);

  Settings settings;
  settings.data_dir = scratch.string();
  EventLoop loop(ClockKind::kVirtual, settings);
  sim::SimWorld world(std::move(*loaded.scenario), loop, settings.private_room_link_prefix);
  RestartChecks checks;
  world.recorder().set_on_record(
      [&checks](const sim::EventRecorder::Record& record) { checks.OnRecord(record); });
  std::deque<LifeLog> logs;
  std::vector<std::unique_ptr<RobotLife>> lives;
  const auto start_life = [&](bool restarted) {
    lives.push_back(std::make_unique<RobotLife>(world, settings, logs.emplace_back()));
    std::ostringstream why;
    if (!lives.back()->Begin(why)) {
      result.violations.push_back("a robot could not start: " + why.str());
    }
    lives.back()->PostLoad(restarted);
  };

  start_life(false);
  for (const RestartPlan::Kill& kill : plan.kills) {
    loop.PostTaskAt(Seconds(kill.at), [&lives] {
      lives.back()->Kill();
      throw RobotKilled{};
    });
  }
  loop.PostTaskAt(Seconds(duration), [&loop] { loop.Quit(); });
  std::size_t killed = 0;
  for (;;) {
    try {
      loop.RunUntil(Seconds(duration));
      break;
    } catch (const RobotKilled&) {
      const double after = plan.kills[killed++].restart_after;
      loop.PostTask(Seconds(after), [&start_life] { start_life(true); });
    }
  }
  lives.back()->End();
  // Every robot goes, the last one's journal closed, before the journal is read.
  lives.clear();
  for (std::string& v : checks.Finish(logs, scratch / "zorv.db")) {
    result.violations.push_back(std::move(v));
  }
  return result;
}

}  // namespace zorv::soak
