#include "server/engine_observer.h"

#include "client/window_locator.h"
#include "platform/text.h"
#include "server/engine.h"
#include "server/queue_entries.h"

namespace zorv {

std::string QueueEntryText(RequestKind kind, std::string_view member, std::string_view argument) {
  switch (kind) {
    case RequestKind::kSend:
      return SendEntry{std::string(member), std::string(argument)}.Format();
    case RequestKind::kList:
      return std::string(member);
    case RequestKind::kFind:
      return FindEntry{std::string(member), std::string(argument)}.Format();
  }
  return {};
}

std::string_view RequestKindName(RequestKind kind) {
  switch (kind) {
    case RequestKind::kSend:
      return "send";
    case RequestKind::kList:
      return "list";
    case RequestKind::kFind:
      return "find";
  }
  return "";
}

std::string_view RequestEndName(RequestEnd end) {
  switch (end) {
    case RequestEnd::kServed:
      return "served";
    case RequestEnd::kDead:
      return "dead";
    case RequestEnd::kFull:
      return "full";
    case RequestEnd::kDropped:
      return "dropped";
    case RequestEnd::kTakenBack:
      return "taken_back";
    case RequestEnd::kCleared:
      return "cleared";
  }
  return "";
}

void ReportHeard(Engine& engine, RequestKind kind, std::string_view member,
                 std::string_view argument, std::string_view refused) {
  if (engine.observer) engine.observer->RequestHeard(kind, member, argument, refused);
}

void ReportSendClicking(Engine& engine) {
  if (engine.observer) engine.observer->SendClicking(engine.send_in_service);
}

void ReportPartClicking(Engine& engine, RequestKind kind, const std::vector<std::string>& entries) {
  if (engine.observer) engine.observer->PartClicking(kind, entries);
}

void ReportEnded(Engine& engine, RequestKind kind, std::string_view entry, RequestEnd end,
                 std::string_view reason) {
  if (engine.observer) engine.observer->RequestEnded(kind, entry, end, reason);
}

void ReportIgnoredLine(Engine& engine, std::string_view member, std::string_view text,
                       std::string_view why) {
  if (!engine.observer) return;
  const std::string name = GetScreenName(engine.desk);
  if (name.empty() || !StartsWithIgnoreCase(text, "!" + name)) return;
  const std::string_view rest =
      text.size() > name.size() + 2 ? text.substr(name.size() + 2) : std::string_view();
  const std::string command = UpperCp1252(rest);
  if (command.starts_with("SEND ")) {
    const std::string argument = TrimTrailingBlanks(command.substr(5));
    ReportHeard(engine, argument == "LIST" ? RequestKind::kList : RequestKind::kSend, member,
                argument, why);
  } else if (command.starts_with("FIND ")) {
    ReportHeard(engine, RequestKind::kFind, member, command.substr(5), why);
  }
}

void SetSendVerdict(Engine& engine, RequestEnd end, std::string_view reason) {
  engine.send_verdict = {true, end, std::string(reason)};
}

}  // namespace zorv
