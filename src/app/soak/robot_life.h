#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "app/journal_link.h"
#include "app/run_watchers.h"
#include "app/soak/restart_checks.h"
#include "app/soak/severable_platform.h"
#include "client/desktop.h"
#include "forms/headless_front_end.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/sim_world.h"

namespace zorv::soak {

// Thrown by the task that kills a robot: it unwinds whatever the robot was doing, as a
// killed process stops in the middle, and is caught by the soak's loop.
struct RobotKilled {};

// Passes the engine's reports on to the journal's observers and logs them for the checks.
class JournalTap : public EngineObserver {
 public:
  JournalTap(EngineObserver& next, JournalLink& journal, LifeLog& log)
      : next_(next), journal_(journal), log_(log) {}

  void RequestHeard(RequestKind kind, std::string_view member, std::string_view argument,
                    std::string_view refused) override;
  void SendClicking(std::string_view entry) override { next_.SendClicking(entry); }
  void PartClicking(RequestKind kind, const std::vector<std::string>& entries) override {
    next_.PartClicking(kind, entries);
  }
  void RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                    std::string_view reason) override;
  void RunBegun() override;

 private:
  EngineObserver& next_;
  JournalLink& journal_;
  LifeLog& log_;
};

// One robot process on the simulated world that outlives it: its own settings, desktop,
// front end and journal, and a window system that goes dead when it is killed. A killed
// robot is kept (tasks it posted may still refer to it) but reaches nothing any more.
class RobotLife {
 public:
  RobotLife(sim::SimWorld& world, const Settings& settings, LifeLog& log);
  RobotLife(const RobotLife&) = delete;
  RobotLife& operator=(const RobotLife&) = delete;

  // Opens the journal with --resume on the data directory; false (said on `err`) when it
  // cannot journal.
  bool Begin(std::ostream& err);
  // Posts the program's start; a robot started again after a kill has the operator click
  // Get Mail and Start, as after the first start.
  void PostLoad(bool restarted);
  // The process is killed: nothing of it runs or reaches the client again.
  void Kill();
  // The run ends by its duration.
  void End();
  bool alive() const { return alive_; }

 private:
  void Deliver(const sim::ScenarioEvent& event);

  sim::SimWorld& world_;
  Settings settings_;
  LifeLog& log_;
  SeverableWindowSystem windows_;
  SeverableClientLibrary library_;
  HeadlessFrontEnd front_end_;
  Desktop desktop_;
  Robot robot_;
  RunWatchers watchers_;
  std::optional<JournalTap> tap_;
  std::vector<TaskId> tasks_;
  bool alive_ = true;
};

}  // namespace zorv::soak
