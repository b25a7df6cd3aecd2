#include "app/history_command.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "journal/data_dir_lock.h"
#include "journal/history.h"
#include "journal/journal.h"
#include "journal/sqlite_db.h"

namespace zorv {
namespace {

bool RobotHolds(const std::filesystem::path& dir) {
  journal::DataDirLock lock;
  std::string busy;
  return !lock.Take(dir, "zorv (pid " + std::to_string(getpid()) + ", reading the journal)", busy);
}

// A run that never ended while no robot holds the data directory was killed or lost with
// the machine: shown as its next start will mark it, not as running.
void ShowUnendedRunsCrashed(nlohmann::ordered_json& history) {
  if (!history.contains("runs")) return;
  for (auto& run : history["runs"]) {
    if (run.value("how", "") == "running") run["how"] = "crashed";
  }
}

}  // namespace

int RunHistory(const HistoryOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path path = std::filesystem::path(options.data_dir) / "zorv.db";
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    err << "zorv: no journal at " << path.string() << " (runs journal with --journal)\n";
    return 1;
  }
  std::string error;
  // A robot that stopped may have left its last records for its next start: they are
  // read as well.
  if (!journal::CatchUpStopped(options.data_dir, error)) {
    err << "zorv: the last records of a robot that stopped are not read: " << error << "\n";
  }
  error.clear();
  journal::SqliteDb db;
  std::optional<nlohmann::ordered_json> history;
  if (db.Open(path.string(), false)) {
    history = journal::ReadHistory(db, {options.member, options.since}, error);
  } else {
    error = db.error();
  }
  if (!history) {
    err << "zorv: the journal " << path.string() << " cannot be read: " << error << "\n";
    return 1;
  }
  if (!RobotHolds(options.data_dir)) ShowUnendedRunsCrashed(*history);
  if (options.format == "json") {
    journal::WriteHistoryJson(*history, out);
  } else if (options.format == "csv") {
    journal::WriteHistoryCsv(*history, out);
  } else {
    journal::WriteHistoryTable(*history, out);
  }
  return 0;
}

}  // namespace zorv
