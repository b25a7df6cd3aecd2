#include "app/soak/restart_run.h"

#include <deque>
#include <memory>
#include <sstream>

#include "app/soak/restart_checks.h"
#include "app/soak/restart_scenario.h"
#include "app/soak/robot_life.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv::soak {

SeedResult RunRestartSeed(std::uint64_t seed, double duration, const std::filesystem::path& scratch) {
  SeedResult result;
  result.seed = seed;
  const RestartPlan plan = MakeRestartPlan(seed, duration);
  std::optional<sim::Scenario> scenario = PrepareSeed(plan.scenario, scratch, result);
  if (!scenario) return result;

  Settings settings;
  settings.durable_working_files = false;
  settings.data_dir = scratch.string();
  EventLoop loop(ClockKind::kVirtual, settings);
  sim::SimWorld world(std::move(*scenario), loop, settings.private_room_link_prefix);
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
