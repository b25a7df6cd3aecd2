#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/client_library.h"
#include "platform/settings.h"
#include "platform/event_loop.h"
#include "sim/client/sim_client.h"
#include "sim/event_recorder.h"
#include "sim/scenario.h"
#include "sim/service/sim_service.h"
#include "sim/sim_window_system.h"
#include "sim/timeline_cursor.h"

namespace zorv::sim {

// The simulated world of a scenario on one event loop: the recorder, the window system,
// the service and the chat client (running, signed on and in the room as the scenario
// says), and the timeline. Members' events (say, join, leave, mail) and client events
// happen at their times; operator events (click, dblclick, press, type, menu) are handed
// at their times to the operator handler, or, while none is set, kept and handed over in
// order as soon as one is.
class SimWorld {
 public:
  using OperatorHandler = std::function<void(const ScenarioEvent&)>;

  // The screen name a client signs on with when the scenario gives none.
  static constexpr std::string_view kDefaultScreenName = "Guest";

  SimWorld(Scenario scenario, EventLoop& loop,
           std::string private_room_link_prefix = std::string(kDefaultPrivateRoomLinkPrefix));
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;
  ~SimWorld();

  // The scenario as loaded, less its mails: the service holds those.
  const Scenario& scenario() const { return scenario_; }
  EventLoop& loop() { return loop_; }
  EventRecorder& recorder() { return recorder_; }
  SimWindowSystem& window_system() { return windows_; }
  SimService& service() { return service_; }
  SimClient& client() { return client_; }
  ClientLibrary& client_library() { return client_; }

  void set_operator_handler(OperatorHandler handler);

  // Whether the recorder, the service and the client's room windows keep everything
  // they saw, for tests and the viewer (they do by default). A long run that streams its
  // events keeps none of it, so its memory does not grow with what is said.
  void KeepHistory(bool keep);

  // A client event: "close-room", "open-room", "sign-off", "sign-on", "quit", "start".
  void RunClientEvent(const std::string& action);

  // Another chat client started beside the scenario's (`second_client`), signed on with its
  // own screen name and sitting in a room of its own on a service of its own: no member of
  // the scenario hears it. What it sees goes to the same recorder; null until it starts.
  SimClient* second_client() { return second_client_.get(); }
  SimService* second_service() { return second_service_.get(); }
  // The room the second client sits in.
  static constexpr std::string_view kSecondClientRoom = "Lobby 77";

 private:
  // What the service takes of the scenario: a copy of its members and private rooms,
  // and its mails, moved out.
  static Scenario ServicePart(Scenario& scenario);
  void RunEvent(const ScenarioEvent& event);
  // Starts the second client, signed on as `screen_name` (once; a later start does nothing).
  void StartSecondClient(const std::string& screen_name);
  // Delivers the first operator action that waited for the robot's windows, and posts the
  // delivery of the next, so that one whose handler waits holds none of the others.
  void DeliverWaitingOperatorEvent();
  // The screen name a sign-on of the timeline uses.
  std::string SignOnName() const;

  Scenario scenario_;
  EventLoop& loop_;
  EventRecorder recorder_;
  SimWindowSystem windows_;
  SimService service_;
  SimClient client_;
  std::string private_room_link_prefix_;
  // Gone before the scenario's client and the window system.
  std::unique_ptr<SimService> second_service_;
  std::unique_ptr<SimClient> second_client_;
  OperatorHandler operator_handler_;
  std::deque<ScenarioEvent> waiting_operator_events_;
  // The timeline, fed to the loop an event at a time.
  TimelineCursor timeline_;
  // The posted delivery of the next waiting operator action; 0 when none is posted.
  TaskId waiting_delivery_ = 0;
};

}  // namespace zorv::sim
