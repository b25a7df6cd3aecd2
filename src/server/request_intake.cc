#include "server/request_intake.h"

#include <string>

#include "client/window_locator.h"
#include "platform/screen_name.h"
#include "platform/text.h"
#include "platform/window_system.h"
#include "server/engine.h"
#include "server/engine_observer.h"
#include "server/extras.h"
#include "server/flood_watch.h"
#include "server/member_commands.h"
#include "server/member_names.h"
#include "server/queue_entries.h"
#include "server/server_state.h"

namespace zorv {
namespace {

// The text from 1-based position `start` on, "" past the end (the platform's Mid).
std::string MidFrom(std::string_view text, std::size_t start) {
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1));
}


void QueueFind(Engine& engine, const std::string& speaker, std::string_view text,
               std::size_t name_length) {
  const std::string term = UpperCp1252(MidFrom(text, name_length + 8));
  const std::string entry = FindEntry{speaker, term}.Format();
  if (engine.server.List5.Contains(entry)) {
    ReportHeard(engine, RequestKind::kFind, speaker, term, "already queued");
    return;
  }
  ReportHeard(engine, RequestKind::kFind, speaker, term);
  engine.server.List5.AddItem(entry);
  if (engine.extras.position_feedback) {
    const int place = engine.server.List5.ListCount();
    TellMember(engine, speaker, "find queued, number " + std::to_string(place) + " in line",
               {&engine.server.List5, entry});
  }
}

void QueueSend(Engine& engine, const std::string& speaker, std::string_view text,
               std::size_t name_length) {
  ServerWindow& server = engine.server;
  const std::string argument = UpperCp1252(TrimTrailingBlanks(MidFrom(text, name_length + 8)));
  if (argument == "LIST") {
    // A member gets the list at most once per run.
    if (HoldsMember(server.List8, speaker)) {
      ReportHeard(engine, RequestKind::kList, speaker, argument, "list already sent this run");
      return;
    }
    ReportHeard(engine, RequestKind::kList, speaker, argument);
    server.List13.AddItem(speaker + " - list");
    server.List4.AddItem(speaker);
    server.List8.AddItem(speaker);
    server.List15.AddItem(speaker);
    RefreshStatusCounter(engine, StatusCounter::kListQueue);
    return;
  }
  const std::string entry = SendEntry{speaker, argument}.Format();
  if (server.List3.Contains(entry)) {
    ReportHeard(engine, RequestKind::kSend, speaker, argument, "already queued");
    return;
  }
  const int cap = engine.extras.member_cap;
  if (cap > 0 && QueuedSendsOf(server.List3, speaker) >= cap) {
    ReportHeard(engine, RequestKind::kSend, speaker, argument, "member cap");
    return;
  }
  ReportHeard(engine, RequestKind::kSend, speaker, argument);
  server.List3.AddItem(entry);
  RefreshStatusCounter(engine, StatusCounter::kSendQueue);
  server.List13.AddItem(speaker + " - " + argument);
  server.List15.AddItem(speaker);
  if (engine.extras.position_feedback) {
    TellMember(engine, speaker,
               "send queued, number " + std::to_string(server.List3.ListCount()) + " in line",
               {&server.List3, entry});
  }
}

}  // namespace

void TakeChatLine(Engine& engine, LParam text_address) {
  TakeChatText(engine, agGetStringFromLPSTR(text_address));
}

void TakeChatText(Engine& engine, std::string_view line) {
  // CR LF, speaker, ":", TAB, text: the speaker ends at the ":" that the client's TAB follows.
  const std::size_t colon = line.find(":\t");
  const std::string_view head =
      colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
  const std::string speaker = MidFrom(head, 3);
  const std::string_view rest = line.substr(head.size());
  const std::string text = MidFrom(rest, 3);

  engine.host.EchoChatLine(line);

  if (!engine.server.ServingEnabled) return;
  // Nobody has a name that no screen name can be (an empty one among them).
  if (!IsScreenName(speaker)) return;
  if (HoldsMember(engine.server.List7, speaker)) {
    ReportIgnoredLine(engine, speaker, text, "banned");
    return;
  }

  const std::string name = GetScreenName(engine.desk);
  // The robot's own lines are answers, never requests.
  if (SameScreenName(speaker, name)) return;
  if (!StartsWithIgnoreCase(text, "!" + name)) return;
  if (FloodTrips(engine, speaker)) {
    ReportIgnoredLine(engine, speaker, text, "flood");
    return;
  }
  // Like "FIND *" and "SEND *".
  const std::string command = UpperCp1252(MidFrom(text, name.size() + 3));
  if (command.starts_with("FIND ")) {
    QueueFind(engine, speaker, text, name.size());
  } else if (command.starts_with("SEND ")) {
    QueueSend(engine, speaker, text, name.size());
  } else {
    TakeMemberCommand(engine, speaker, command);
  }
}

}  // namespace zorv
