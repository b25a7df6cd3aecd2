#include "sim/world_events.h"

namespace zorv::sim {

void RunClientEvent(SimClient& client, std::string_view action, const std::string& screen_name) {
  if (action == "close-room") {
    client.CloseRoom();
  } else if (action == "open-room") {
    client.OpenRoom();
  } else if (action == "sign-off") {
    client.SignOff();
  } else if (action == "sign-on") {
    client.SignOn(screen_name);
  } else if (action == "quit") {
    client.Quit();
  } else if (action == "start") {
    client.Start();
  }
}

bool RunWorldEvent(SimService& service, SimClient& client, const ScenarioEvent& event,
                   const std::string& screen_name) {
  using Kind = ScenarioEvent::Kind;
  switch (event.kind) {
    case Kind::kSay:
      service.MemberSays(event.who, event.text);
      return true;
    case Kind::kJoin:
      service.MemberJoins(event.who);
      return true;
    case Kind::kLeave:
      service.MemberLeaves(event.who);
      return true;
    case Kind::kMail:
      service.AddMail(event.mail);
      return true;
    case Kind::kClient:
      RunClientEvent(client, event.text, screen_name);
      return true;
    default:
      return false;
  }
}

}  // namespace zorv::sim
