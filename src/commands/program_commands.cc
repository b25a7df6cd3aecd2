#include "commands/program_commands.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "client/chat_room.h"
#include "client/mailbox.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "commands/command_host.h"
#include "platform/text.h"
#include "server/engine.h"
#include "server/start_stop.h"

namespace zorv {
namespace {

constexpr std::string_view kHelpText =
    "Ok This is Whats Up...If the Server Just happens To Stop sending Request and people are "
    "requesting..than Click Reset Server under Settings.If you wanna silent Notify Than Click "
    "on Chat Notify So both im and Chat are unChecked.!!Mail List Get Sent out every 1 "
    "min.!Everything else you should know how to use..This is not a hard server.Its basic "
    "Very.! Basic Thanx for using Zorv Server By Jalo                    -Jalo-";

// A file-name pattern of the platform: "*" any run of characters, "?" any one character,
// letters without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchesPattern(name.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern.front() != '?' && UpperCp1252(pattern.front()) != UpperCp1252(name.front())) {
    return false;
  }
  return MatchesPattern(name.substr(1), pattern.substr(1));
}

// Deletes the files of the pattern's folder whose names match it; errors are ignored.
void DeleteMatchingFiles(const std::filesystem::path& pattern) {
  std::error_code error;
  std::filesystem::directory_iterator entries(pattern.parent_path(), error);
  if (error) return;
  const std::string name_pattern = pattern.filename().string();
  for (const auto& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    if (!MatchesPattern(entry.path().filename().string(), name_pattern)) continue;
    std::filesystem::remove(entry.path(), error);
  }
}

}  // namespace

void ShowHelp(Engine& engine) {
  engine.desk.front_end.ShowMessageBox("Zorv Server", kHelpText, MessageBoxIcon::kInformation);
}

void MinimizeMainWindow(Engine& engine) {
  engine.server.form.window_state = WindowState::kMinimized;
}

void ExitProgram(Engine& engine, CommandHost& host) {
  Desktop& desk = engine.desk;
  if (engine.server.Label14.caption == "0") return;  // the server runs
  DeleteMatchingFiles(engine.DataFile("zorv*.tmp"));
  if (engine.menu.itemFlashMail.checked) {
    SendWindowClose(desk, FindMailbox(desk, MailSource::kFlashMail));
  }
  if (engine.menu.itemNewMail.checked) SendWindowClose(desk, FindMailbox(desk, MailSource::kNewMail));
  PlaySoundFile(desk, "zorv3.wav");
  host.EndProgram();
}

void ToggleMenuPause(Engine& engine) {
  MenuItem& item = engine.menu.ipause;
  if (item.caption == "Pause") {
    if (engine.server.Label19.caption == "Start") {
      ShowPauseRefusal(engine.desk);
      return;
    }
    PauseServing(engine);
    item.caption = "Unpause";
  } else if (item.caption == "Unpause") {
    ResumeServing(engine);
    item.caption = "Pause";
  }
}

}  // namespace zorv
