#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/status_options.h"
#include "platform/event_loop.h"
#include "robot/robot.h"  // the engine's observer interface
#include "sim/event_recorder.h"
#include "status/metrics.h"
#include "status/status_hub.h"
#include "status/status_server.h"

namespace zorv {

class Robot;

// The robot's side of the status server: counts the engine's reports and the event
// stream's records into the metrics, sends each record to the page's watchers, and after
// each change publishes a new snapshot of the robot's state built on the loop. The
// server's threads only ever read the published snapshots.
class StatusLink : public EngineObserver {
 public:
  StatusLink(EventLoop& loop, Robot& robot);
  ~StatusLink() override;
  StatusLink(const StatusLink&) = delete;
  StatusLink& operator=(const StatusLink&) = delete;

  // Opens the server on the options' address; false (the reason written to `err`) when it
  // cannot. The port chosen for port 0 is port().
  bool Start(const StatusOptions& options, std::ostream& err);
  int port() const { return server_.port(); }
  void Stop();

  // Each record of the event stream, as it is made.
  void OnRecord(const sim::EventRecorder::Record& record);
  // Publishes soon (at the loop's next turn), once however often it is asked.
  void PublishSoon();
  // Builds and publishes the snapshot now.
  void PublishNow();
  // The requests a robot that did not end left marked "sending": sent or not, nobody
  // knows, and they are not sent again. Each is {"member", "kind", "argument", "heard"}.
  void SetUncertain(nlohmann::json requests);

  // EngineObserver
  void RequestHeard(RequestKind kind, std::string_view member, std::string_view argument,
                    std::string_view refused) override;
  void SendClicking(std::string_view) override {}
  void RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                    std::string_view reason) override;
  void RunBegun() override { PublishSoon(); }

  // Requests heard, served and refused in each minute of the run.
  struct Minute {
    std::uint64_t heard = 0, served = 0, refused = 0;
  };

 private:
  Minute& ThisMinute();
  nlohmann::json BuildState();

  EventLoop& loop_;
  Robot& robot_;
  status::StatusHub hub_;
  status::StatusServer server_{hub_};
  status::Metrics metrics_;
  std::map<std::pair<RequestKind, std::string>, double> heard_at_;
  std::map<std::int64_t, Minute> minutes_;
  std::deque<nlohmann::json> room_lines_;
  std::deque<nlohmann::json> notes_;
  nlohmann::json uncertain_ = nlohmann::json::array();
  std::uint64_t version_ = 0;
  TaskId publish_task_ = 0;
  TaskId tick_task_ = 0;
  bool started_ = false;
};

}  // namespace zorv
