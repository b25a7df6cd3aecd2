#pragma once

#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "journal/sqlite_db.h"

namespace zorv::journal {

struct HistoryFilter {
  std::optional<std::string> member;  // without regard to case
  std::optional<std::string> since;   // UTC, "2026-12-25" or "2026-12-25T08:00:00"
};

// What the journal holds, as sections of rows: "requests", "uncertain" (the requests a
// robot stopped while sending: sent or not, nobody knows), "mails", "most_asked",
// "per_hour", "runs"; each an array of objects with the same keys in the same order.
// Nothing (with `error`) when the database cannot be read.
std::optional<nlohmann::ordered_json> ReadHistory(SqliteDb& db, const HistoryFilter& filter,
                                                  std::string& error);

// The history as JSON, as CSV (each section headed by a "# name" line, then a header row)
// or as aligned tables.
void WriteHistoryJson(const nlohmann::ordered_json& history, std::ostream& out);
void WriteHistoryCsv(const nlohmann::ordered_json& history, std::ostream& out);
void WriteHistoryTable(const nlohmann::ordered_json& history, std::ostream& out);

}  // namespace zorv::journal
