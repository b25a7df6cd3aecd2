#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zorv::journal {

// A value bound to a statement's parameter or read from a result column.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

// One SQLite connection. Every statement takes its values as bound parameters, never as
// text pasted into the SQL. Errors are results, never exceptions.
class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Opens (creating when `create`) the database file; false with error() set.
  bool Open(const std::string& path, bool create);
  bool is_open() const { return db_ != nullptr; }
  void Close();

  // Runs `sql` with `params` bound to its "?" in order; the rows it yields go to `rows`.
  bool Run(std::string_view sql, const std::vector<SqlValue>& params = {},
           std::vector<SqlRow>* rows = nullptr);
  // Runs statements that take no parameters, separated by ";".
  bool RunScript(std::string_view sql);
  std::int64_t last_insert_id() const;
  // Leaves the write-ahead log as it is when the last connection closes: the next one
  // reads it back instead of this one copying it into the database, with the syncs that
  // costs.
  void NoCheckpointOnClose();

  const std::string& error() const { return error_; }

 private:
  bool Fail(std::string_view what);

  sqlite3* db_ = nullptr;
  // Looks a statement up by its SQL text without copying it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Prepared statements by their SQL, made once each.
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> prepared_;
  std::string error_;
};

std::string AsText(const SqlValue& value);
std::int64_t AsInt(const SqlValue& value);

}  // namespace zorv::journal
