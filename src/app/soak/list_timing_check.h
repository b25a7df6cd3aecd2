#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/soak/soak_scenario.h"
#include "robot/robot.h"
#include "sim/event_recorder.h"

namespace zorv::soak {

// Every member waiting in the list queue is mailed the list within one list period of
// serving: the time the countdown runs (the robot runs, is not paused, Get Mail does not
// hold it and the list is not already due) is counted from the moment they were queued,
// and a mailing that could not go on, or serving again after a pause or a stop, begins a
// new period.
class ListTimingCheck {
 public:
  using Report = std::function<void(double t, std::string what)>;
  ListTimingCheck(const SoakPlan& plan, const Robot& robot, Report report);

  void OnRecord(double t, const nlohmann::json& event);
  void Finish(double end_time);
  // Whether the run's plan leaves the list nothing to hold it back once healed.
  bool applies() const { return applies_; }

 private:
  struct Waiting {
    double serving = 0;  // seconds of serving since queued, or since the last put-off
    bool mailed = false;
    bool reported = false;
  };

  void Count(double until);
  double Bound() const;

  const Robot& robot_;
  Report report_;
  bool applies_ = true;
  std::map<std::string, Waiting> waiting_;  // by screen-name key
  double counted_to_ = 0;
  bool serving_ = false;
  bool running_ = false;  // the robot runs and its notice timer is on
};

}  // namespace zorv::soak
