#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace zorv {

// The status server's options of a command: `--status ADDR:PORT|off`, `--status-token FILE`.
struct StatusOptions {
  std::optional<std::string> address;  // "off" or absent: no server
  std::optional<std::string> token_file;

  bool wanted() const { return address && *address != "off"; }
};

// Adds --status and --status-token to `command`, filling `options`.
void AddStatusOptions(CLI::App& command, StatusOptions& options);

struct JournalOptions;
// Adds --journal and --resume to `command`, filling `options`.
void AddJournalOptions(CLI::App& command, JournalOptions& options);

}  // namespace zorv
