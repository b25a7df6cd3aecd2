#include "journal/history.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zorv::journal {
namespace {

struct Section {
  const char* name;
  std::vector<const char*> columns;
  std::string sql;  // takes (member, member, since, since) as its four parameters
};

// Each section's filter: "?1 IS NULL OR member = ?1" and "?2 IS NULL OR time >= ?2".
std::vector<Section> Sections() {
  const std::string by_member = "(?1 IS NULL OR member = ?1 COLLATE NOCASE)";
  return {
      {"requests",
       {"id", "heard", "member", "kind", "argument", "outcome", "reason", "outcome_at", "run"},
       "SELECT id, heard, member, kind, argument, state, COALESCE(refused, reason), outcome_at, "
       "run FROM requests WHERE " + by_member + " AND (?2 IS NULL OR heard >= ?2) ORDER BY id"},
      {"uncertain",
       {"id", "heard", "member", "kind", "argument", "reason", "run"},
       "SELECT id, heard, member, kind, argument, reason, run FROM requests "
       "WHERE state = 'uncertain' AND " + by_member + " AND (?2 IS NULL OR heard >= ?2) ORDER BY id"},
      {"mails",
       {"sent", "recipient", "subject", "request", "run"},
       "SELECT sent, recipient, subject, request, run FROM mails WHERE "
       "(?1 IS NULL OR recipient = ?1 COLLATE NOCASE) AND (?2 IS NULL OR sent >= ?2) ORDER BY id"},
      {"most_asked",
       {"kind", "argument", "asked", "served"},
       "SELECT kind, argument, COUNT(*), SUM(state = 'served') FROM requests WHERE " + by_member +
           " AND (?2 IS NULL OR heard >= ?2) GROUP BY kind, argument "
           "ORDER BY COUNT(*) DESC, kind, argument LIMIT 20"},
      {"per_hour",
       {"hour", "heard", "served", "refused"},
       "SELECT substr(heard, 1, 13) || ':00', COUNT(*), SUM(state = 'served'), "
       "SUM(refused IS NOT NULL) FROM requests WHERE " + by_member +
           " AND (?2 IS NULL OR heard >= ?2) GROUP BY 1 ORDER BY 1"},
      {"runs",
       {"id", "started", "ended", "how", "command"},
       "SELECT id, started, ended, COALESCE(how, 'running'), command FROM runs "
       "WHERE (?2 IS NULL OR started >= ?2 OR ended IS NULL OR ended >= ?2) "
       "ORDER BY id"},
  };
}

nlohmann::ordered_json ToJson(const SqlValue& value) {
  if (const auto* n = std::get_if<std::int64_t>(&value)) return *n;
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return nullptr;
}

std::string CellText(const nlohmann::ordered_json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Characters of UTF-8 text, for lining up columns.
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `most` characters of UTF-8 text, and "..." when there were more.
std::string Shorten(const std::string& text, std::size_t most) {
  if (Width(text) <= most) return text;
  std::size_t kept = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && kept++ == most - 3) break;
    ++end;
  }
  return text.substr(0, end) + "...";
}

std::vector<std::string> Columns(const nlohmann::ordered_json& rows) {
  std::vector<std::string> columns;
  if (!rows.empty()) {
    for (const auto& [key, value] : rows.front().items()) columns.push_back(key);
  }
  return columns;
}

}  // namespace

std::optional<nlohmann::ordered_json> ReadHistory(SqliteDb& db, const HistoryFilter& filter,
                                                  std::string& error) {
  nlohmann::ordered_json history = nlohmann::ordered_json::object();
  const SqlValue member = filter.member ? SqlValue(*filter.member) : SqlValue(nullptr);
  const SqlValue since = filter.since ? SqlValue(*filter.since) : SqlValue(nullptr);
  for (const Section& section : Sections()) {
    std::vector<SqlRow> rows;
    if (!db.Run(section.sql, {member, since}, &rows)) {
      error = db.error();
      return std::nullopt;
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const SqlRow& row : rows) {
      nlohmann::ordered_json object = nlohmann::ordered_json::object();
      for (std::size_t c = 0; c < section.columns.size() && c < row.size(); ++c) {
        object[section.columns[c]] = ToJson(row[c]);
      }
      out.push_back(std::move(object));
    }
    history[section.name] = std::move(out);
  }
  return history;
}

void WriteHistoryJson(const nlohmann::ordered_json& history, std::ostream& out) {
  out << history.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void WriteHistoryCsv(const nlohmann::ordered_json& history, std::ostream& out) {
  for (const auto& [name, rows] : history.items()) {
    out << "# " << name << "\n";
    const std::vector<std::string> columns = Columns(rows);
    for (std::size_t c = 0; c < columns.size(); ++c) out << (c ? "," : "") << columns[c];
    if (!columns.empty()) out << "\n";
    for (const auto& row : rows) {
      std::size_t c = 0;
      for (const auto& [key, value] : row.items()) out << (c++ ? "," : "") << CsvField(CellText(value));
      out << "\n";
    }
  }
}

void WriteHistoryTable(const nlohmann::ordered_json& history, std::ostream& out) {
  constexpr std::size_t kWidest = 40;
  for (const auto& [name, rows] : history.items()) {
    out << name << " (" << rows.size() << ")\n";
    const std::vector<std::string> columns = Columns(rows);
    if (columns.empty()) {
      out << "  (none)\n\n";
      continue;
    }
    std::vector<std::vector<std::string>> cells;
    cells.push_back(columns);
    for (const auto& row : rows) {
      std::vector<std::string> line;
      for (const auto& [key, value] : row.items()) {
        std::string text = CellText(value);
        // One line per row: a line break or tab a member wrote shows as a blank.
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
        line.push_back(Shorten(text, kWidest));
      }
      cells.push_back(std::move(line));
    }
    std::vector<std::size_t> widths(columns.size(), 0);
    for (const auto& line : cells) {
      for (std::size_t c = 0; c < line.size() && c < widths.size(); ++c) {
        widths[c] = std::max(widths[c], Width(line[c]));
      }
    }
    for (const auto& line : cells) {
      out << " ";
      for (std::size_t c = 0; c < line.size(); ++c) {
        out << " " << line[c];
        if (c + 1 < line.size()) out << std::string(widths[c] - Width(line[c]), ' ');
      }
      out << "\n";
    }
    out << "\n";
  }
}

}  // namespace zorv::journal
