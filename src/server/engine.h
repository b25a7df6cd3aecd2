#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "client/desktop.h"
#include "platform/busy_scope.h"
#include "server/client_follow.h"
#include "server/engine_observer.h"
#include "server/extras.h"
#include "server/flood_watch.h"
#include "server/member_answers.h"
#include "server/menu_form.h"
#include "server/parts_left.h"
#include "server/server_window.h"
#include "server/shared_flags.h"
#include "server/status_window.h"
#include "server/working_file.h"

namespace zorv {

// What the engine asks of the program around it: the windows it does not own.
class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // Loads the chat console (Start with "Serve Chat" checked).
  virtual void LoadChatConsole() = 0;
  // A line of the room's transcript, for the chat console while it is open.
  virtual void EchoChatLine(std::string_view line) = 0;
  // Gives the focus back to the chat console when it is open.
  virtual void FocusChatConsole() = 0;
  // Shows the mail-load prompt (a New Mail build waits for the operator's click on it),
  // and hides it again once the build has its answer.
  virtual void ShowMailLoadPrompt() = 0;
  virtual void HideMailLoadPrompt() = 0;
  // Whether the program has ended (Exit): every wait of the program ends then.
  virtual bool ProgramEnded() const = 0;
};

// The server engine's reach: the client's desktop, the main window and the status window
// it owns, the menu whose check marks are its settings, the shared flags, and the host.
// Every engine routine takes this and nothing wider.
struct Engine {
  Desktop& desk;
  ServerWindow& server;
  MenuForm& menu;
  StatusWindow& status;
  SharedFlags& flags;
  EngineHost& host;

  // A mail list build is waiting or reading; a second Get Mail press is ignored.
  BusyScope mail_list_build{"mail list build"};
  // A Get Mail press waits for the serving tick at work to finish.
  bool get_mail_held = false;
  // A serving tick is at work; another one must not start meanwhile.
  BusyScope serving_tick{"serving tick"};
  // The client followed through its restarts.
  ClientFollow follow{};
  // Counts the starts: a section begun in one run never changes a later run's queues.
  std::uint64_t run = 0;
  // Counts the stops: a start still switching instant messages off when one is given is void.
  std::uint64_t stops = 0;
  // Counts the serving ticks that went to work, for whoever watches how long each takes.
  std::uint64_t ticks_begun = 0;
  // The window tree's serial when the housekeeping tick last found no profile window to
  // close: while it stays, the tick need not look again.
  std::uint64_t no_profile_window_at = 0;
  // The minute of the day the status clock shows (-1: none yet); the tick makes the clock's
  // text again only when the minute moves.
  int clock_minute_shown = -1;

  // The extras the operator switched on, and whose turn it is under the fair queue.
  RobotExtras extras{};
  FairTurns fair_turns{};
  FloodWatch flood{};
  AnswerOutbox answers{};
  // The SEND entry the serving section is at; it leaves the queue as served or dropped.
  std::string send_in_service{};
  // The find entry the find section is at, likewise.
  std::string find_in_service{};
  // Why the list file could not be read at the last try; the operator is told once per cause.
  std::string list_file_trouble{};
  // The list mailing that stopped part of the way, to be finished at the next countdown,
  // and the search results likewise, to be finished when that search is served again.
  PartsLeft list_mailing_left{};
  PartsLeft find_left{};
  // How that SEND has ended so far, for the observer.
  SendVerdict send_verdict{};
  // Who watches the engine's work (a journal, a status page); none by default.
  EngineObserver* observer = nullptr;

  bool ended() const { return host.ProgramEnded(); }
  // Where one of the engine's working files lives ("zorv.tmp", "zorv1.tmp", "zorv.log").
  std::filesystem::path DataFile(std::string_view name) const {
    return desk.settings.data_dir / name;
  }
  Replacement WorkingFileReplacement() const {
    return desk.settings.durable_working_files ? Replacement::kDurable : Replacement::kSwap;
  }
};

}  // namespace zorv
