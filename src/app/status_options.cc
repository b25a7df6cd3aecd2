#include "app/status_options.h"

#include <CLI/CLI.hpp>

namespace zorv {

void AddStatusOptions(CLI::App& command, StatusOptions& options) {
  command.add_option("--status", options.address,
                     "Serve the live status page, /api/state, /api/events and /metrics on "
                     "ADDR:PORT (\"off\": none); loopback only without --status-token");
  command.add_option("--status-token", options.token_file,
                     "A file whose first line is the bearer token every status request must carry")
      ->check(CLI::ExistingFile);
}

}  // namespace zorv
