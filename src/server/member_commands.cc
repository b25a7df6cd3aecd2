#include "server/member_commands.h"
#include "server/engine_observer.h"

#include <string>
#include <vector>

#include "client/chat_room.h"
#include "platform/screen_name.h"
#include "platform/text.h"
#include "server/engine.h"
#include "server/extras.h"
#include "server/queue_entries.h"
#include "server/server_state.h"

namespace zorv {
namespace {

bool IsMemberSend(const std::string& entry, const std::string& member) {
  return SameScreenName(SendEntry::Parse(entry).member, member);
}

// Whether the serving section is at this entry right now: it stays, the section removes it.
bool InService(const Engine& engine, const std::string& entry) {
  return engine.serving_tick.held() && entry == engine.send_in_service;
}

// Drops the speaker's SENDs (only the one of `argument` when it is not empty) and, for a
// plain "remove", the speaker's searches. Returns how many went.
int RemoveRequests(Engine& engine, const std::string& speaker, const std::string& argument) {
  ServerWindow& s = engine.server;
  int removed = 0;
  for (int i = s.List3.ListCount() - 1; i >= 0; --i) {
    const std::string entry = s.List3.List(i);
    if (!IsMemberSend(entry, speaker) || InService(engine, entry)) continue;
    if (!argument.empty() && SendEntry::Parse(entry).argument != argument) continue;
    ReportEnded(engine, RequestKind::kSend, entry, RequestEnd::kTakenBack);
    s.List3.RemoveItem(i);
    ++removed;
  }
  if (argument.empty()) {
    for (int i = s.List5.ListCount() - 1; i >= 0; --i) {
      if (SameScreenName(FindEntry::Parse(s.List5.List(i)).member, speaker)) {
        ReportEnded(engine, RequestKind::kFind, s.List5.List(i), RequestEnd::kTakenBack);
        s.List5.RemoveItem(i);
        ++removed;
      }
    }
  }
  if (removed > 0) RefreshStatusCounter(engine, StatusCounter::kSendQueue);
  return removed;
}

std::string Places(const Engine& engine, const std::string& speaker) {
  const ListBox& queue = engine.server.List3;
  std::string places;
  for (int i = 0; i < queue.ListCount(); ++i) {
    if (!IsMemberSend(queue.List(i), speaker)) continue;
    places += (places.empty() ? "" : ", ") + std::to_string(i + 1);
  }
  return places;
}

}  // namespace

void TellMember(Engine& engine, const std::string& member, const std::string& words,
                AnswerSubject about) {
  const std::string& decoration = engine.server.Text3.text;
  if (engine.menu.Notchat.checked) {
    SendChatLine(engine.desk, decoration + " " + LowerCp1252(member) + " " + words);
  } else if (engine.menu.itemIM.checked) {
    QueueInstantAnswer(engine, member, words, std::move(about));
  }
}

bool TakeMemberCommand(Engine& engine, const std::string& speaker, std::string_view command) {
  const RobotExtras& extras = engine.extras;
  const std::string trimmed = TrimTrailingBlanks(command);
  if (extras.queue_status && trimmed == "QUEUE") {
    const std::string places = Places(engine, speaker);
    TellMember(engine, speaker,
               "queue holds " + std::to_string(engine.server.List3.ListCount()) + " sends, " +
                   (places.empty() ? "none of them yours" : "yours at " + places));
    return true;
  }
  if (extras.self_removal && (trimmed == "REMOVE" || trimmed.starts_with("REMOVE "))) {
    const std::string argument = trimmed == "REMOVE" ? "" : trimmed.substr(7);
    const int removed = RemoveRequests(engine, speaker, argument);
    TellMember(engine, speaker,
               removed == 0 ? "nothing of yours to remove"
                            : "removed " + std::to_string(removed) +
                                  (removed == 1 ? " request" : " requests"));
    return true;
  }
  return false;
}

}  // namespace zorv
