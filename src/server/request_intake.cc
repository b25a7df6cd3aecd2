#include "server/request_intake.h"

#include <string>

#include "client/window_locator.h"
#include "platform/text.h"
#include "platform/window_system.h"
#include "server/engine.h"
#include "server/server_state.h"
#include "platform/vb_like.h"

namespace zorv {
namespace {

// The text from 1-based position `start` on, "" past the end (the platform's Mid).
std::string MidFrom(std::string_view text, std::size_t start) {
  if (start < 1 || start > text.size()) return {};
  return std::string(text.substr(start - 1));
}

// Drops trailing blanks only (the platform's RTrim).
std::string TrimTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool HoldsExactly(const ListBox& list, const std::string& entry) {
  for (const std::string& item : list.items()) {
    if (item == entry) return true;
  }
  return false;
}

bool HoldsIgnoringCase(const ListBox& list, std::string_view name) {
  for (const std::string& item : list.items()) {
    if (EqualsIgnoreCase(item, name)) return true;
  }
  return false;
}

void QueueFind(Engine& engine, const std::string& speaker, std::string_view text,
               std::size_t name_length) {
  const std::string entry = speaker + ";" + UpperCp1252(MidFrom(text, name_length + 8));
  if (HoldsExactly(engine.server.List5, entry)) return;
  engine.server.List5.AddItem(entry);
}

void QueueSend(Engine& engine, const std::string& speaker, std::string_view text,
               std::size_t name_length) {
  ServerWindow& server = engine.server;
  const std::string argument = UpperCp1252(TrimTrailingBlanks(MidFrom(text, name_length + 8)));
  if (argument == "LIST") {
    // A member gets the list at most once per run.
    if (HoldsIgnoringCase(server.List8, speaker)) return;
    server.List13.AddItem(speaker + " - list");
    server.List4.AddItem(speaker);
    server.List8.AddItem(speaker);
    server.List15.AddItem(speaker);
    RefreshStatusCounter(engine, StatusCounter::kListQueue);
    return;
  }
  const std::string entry = speaker + " - SEND " + argument;
  if (HoldsExactly(server.List3, entry)) return;
  server.List3.AddItem(entry);
  RefreshStatusCounter(engine, StatusCounter::kSendQueue);
  server.List13.AddItem(speaker + " - " + argument);
  server.List15.AddItem(speaker);
}

}  // namespace

void TakeChatLine(Engine& engine, LParam text_address) {
  TakeChatText(engine, agGetStringFromLPSTR(text_address));
}

void TakeChatText(Engine& engine, std::string_view line) {
  // CR LF, speaker, ":", TAB, text.
  const std::size_t colon = line.find(':');
  const std::string_view head =
      colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
  const std::string speaker = MidFrom(head, 3);
  const std::string_view rest = line.substr(head.size());
  const std::string text = MidFrom(rest, 3);

  engine.host.EchoChatLine(line);

  if (!engine.server.ServingEnabled) return;
  if (speaker.empty()) return;
  if (HoldsIgnoringCase(engine.server.List7, speaker)) return;

  const std::string name = GetScreenName(engine.desk);
  if (!UpperCp1252(text).starts_with("!" + UpperCp1252(name))) return;
  const std::string command = UpperCp1252(MidFrom(text, name.size() + 3));
  if (VbLike(command, "FIND *")) {
    QueueFind(engine, speaker, text, name.size());
  } else if (VbLike(command, "SEND *")) {
    QueueSend(engine, speaker, text, name.size());
  }
}

}  // namespace zorv
