#include "app/status_options.h"

#include <CLI/CLI.hpp>

#include "app/journal_link.h"

namespace zorv {

void AddStatusOptions(CLI::App& command, StatusOptions& options) {
  command.add_option("--status", options.address,
                     "Serve the live status page, /api/state, /api/events and /metrics on "
                     "ADDR:PORT (\"off\": none); loopback only without --status-token");
  command.add_option("--status-token", options.token_file,
                     "A file whose first line is the bearer token every status request must carry")
      ->check(CLI::ExistingFile);
}

void AddJournalOptions(CLI::App& command, JournalOptions& options) {
  command.add_flag("--journal", options.journal,
                   "Journal every run, request, outcome and mail in DATA_DIR/zorv.db");
  command.add_flag("--resume", options.resume,
                   "Put back at Start what a run that did not end left queued (implies --journal)");
}

}  // namespace zorv
