#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "app/soak/soak_scenario.h"
#include "sim/event_recorder.h"

namespace zorv::soak {

// The robot's instant messages against what they tell: "N was sent" follows a forward the
// service took for that member, and the room hears "... ghosting but <text>" (or "ims-off
// but") only for a message of that very text that did not reach that member, once.
class AnswerChecks {
 public:
  using Report = std::function<void(double t, std::string what)>;
  AnswerChecks(const SoakPlan& plan, Report report);

  void OnInstantMessage(double t, const nlohmann::json& event);
  void OnForwardAccepted(const std::string& member);
  // The room was told `text` (after the member's name) did not reach `member`.
  void OnToldUndelivered(double t, const std::string& member, const std::string& text,
                         const std::string& line);

 private:
  Report report_;
  std::string robot_name_;
  std::map<std::string, std::deque<std::string>> undelivered_;  // by key: texts not yet told
  std::map<std::string, int> forwards_untold_;                  // by key
};

}  // namespace zorv::soak
