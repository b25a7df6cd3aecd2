#pragma once

#include <cstdint>

#include <map>
#include <string>
#include <vector>

#include "app/soak/answer_checks.h"
#include "app/soak/list_timing_check.h"
#include "app/soak/soak_scenario.h"
#include "robot/robot.h"
#include "sim/event_recorder.h"
#include "sim/sim_world.h"

namespace zorv::soak {

// Watches one soak run through the records of its event stream (it takes no part in the
// run, so the run is the one `zorv simulate` replays) and checks the invariants: each
// accepted request leaves the queue with one outcome at most and is not lost, nobody gets
// a mail they did not ask for or one mail twice for one request, room lines name the
// member they are about, a list asked for goes out within one list period of serving,
// instant messages tell what became of their own request, a serving tick ends in time, a
// fresh request after the faults have healed is served, and the client is left holding
// none of the robot's windows.
class SoakChecks {
 public:
  SoakChecks(const SoakPlan& plan, Robot& robot, sim::SimWorld& world);

  // Each record as it is made; the robot's state is looked at then.
  void OnRecord(const sim::EventRecorder::Record& record);
  // After the run: the invariants that need its end. Returns every violation found.
  std::vector<std::string> Finish(double end_time, bool ended);

  // Whether the probe's request was heard, so that liveness was checked.
  bool liveness_checked() const { return liveness_checked_; }

 private:
  struct Tracked {
    std::string member;  // as the member wrote it
    std::string argument;
    int epoch = 0;
    double accepted_at = 0;
  };
  struct MemberLog {
    int numeric_asks = 0;      // SEND requests accepted into the queue
    int list_asks = 0;
    int find_asks = 0;         // FIND lines said (an upper bound)
    int service_outcomes = 0;  // forwards accepted or refused by the service
    int dropped_notes = 0;     // SEND requests the operator was told were given up
    int find_outcomes = 0;     // search results delivered (their first part) or given up
    int unmatched_outcomes = 0;
    std::vector<double> waiting;  // times requests left the queue without an outcome yet
    int forwards = 0;
    int sent_lines = 0;
    // Mails to the member the service refused, and the room lines saying so: each line
    // tells of a refusal of its own.
    int refused_full = 0;
    int refused_dead = 0;
    int blocked_lines = 0;
    int dead_lines = 0;
    std::map<std::string, int> compose_subjects;  // subject and text of each part: copies
    // The member's own "remove" lines: when said, and the SEND's argument ("" for all).
    std::vector<std::pair<double, std::string>> removals;
    // The mails asked for and not yet forwarded: the index and the subject it listed then
    // ("" while the list was being built).
    std::vector<std::pair<int, std::string>> asked;
  };

  void Violation(double t, std::string what);
  MemberLog& Log(const std::string& member);
  void LookAtQueues(double t);
  // An outcome of a SEND: from the service, or a note that it was given up (or, with
  // `given_up` false, that the client had not answered when the wait ran out).
  void Outcome(double t, const std::string& member, bool from_service, bool given_up = true);
  void FindOutcome(double t, const std::string& member, std::string_view what);
  void OnRoomLine(double t, const std::string& who, const std::string& text);
  void NoteRemoval(double t, const std::string& who, const std::string& text);
  bool RemovedByMember(const Tracked& request) const;
  void OnRobotLine(double t, const std::string& text);
  void OnMail(double t, const nlohmann::json& event);
  void OnRefused(double t, const nlohmann::json& event);
  void OnNote(double t, const std::string& text);
  void OnOperator(double, const nlohmann::json& event);

  const SoakPlan& plan_;
  Robot& robot_;
  sim::SimWorld& world_;
  std::vector<std::string> violations_;
  std::map<std::string, MemberLog> members_;  // by lower-case name
  std::vector<Tracked> queued_;
  std::size_t request_log_seen_ = 0;
  int epoch_ = 0;  // Start presses so far
  int most_mails_listed_ = 0;
  double tick_at_work_since_ = -1;
  std::uint64_t tick_seen_ = 0;  // Engine::ticks_begun when tick_at_work_since_ was set
  double longest_tick_ = 0;
  bool liveness_checked_ = false;
  double probe_served_at_ = -1;
  ListTimingCheck list_timing_;
  AnswerChecks answers_;
};

}  // namespace zorv::soak
