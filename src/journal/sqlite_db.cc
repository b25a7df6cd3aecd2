#include "journal/sqlite_db.h"

#include <sqlite3.h>

namespace zorv::journal {

SqliteDb::~SqliteDb() { Close(); }

bool SqliteDb::Open(const std::string& path, bool create) {
  Close();
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    Fail("cannot open " + path);
    Close();
    return false;
  }
  // Another connection's write lock is waited for briefly, never for good.
  sqlite3_busy_timeout(db_, 2000);
  return true;
}

void SqliteDb::Close() {
  for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
  prepared_.clear();
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteDb::Fail(std::string_view what) {
  error_ = std::string(what);
  if (db_ != nullptr) error_ += std::string(": ") + sqlite3_errmsg(db_);
  return false;
}

bool SqliteDb::Run(std::string_view sql, const std::vector<SqlValue>& params,
                   std::vector<SqlRow>* rows) {
  if (db_ == nullptr) return Fail("the database is not open");
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    sqlite3_stmt* made = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &made, nullptr) !=
        SQLITE_OK) {
      return Fail("cannot prepare a statement");
    }
    found = prepared_.emplace(std::string(sql), made).first;
  }
  sqlite3_stmt* statement = found->second;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int at = static_cast<int>(i + 1);
    const SqlValue& value = params[i];
    if (std::holds_alternative<std::nullptr_t>(value)) {
      sqlite3_bind_null(statement, at);
    } else if (const auto* n = std::get_if<std::int64_t>(&value)) {
      sqlite3_bind_int64(statement, at, *n);
    } else if (const auto* d = std::get_if<double>(&value)) {
      sqlite3_bind_double(statement, at, *d);
    } else {
      const std::string& text = std::get<std::string>(value);
      // Not copied: `params` outlives the statement's run, and the values go at its end.
      sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    SqlRow row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(statement, c));
          break;
        case SQLITE_NULL:
          row.emplace_back(nullptr);
          break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
    }
    rows->push_back(std::move(row));
  }
  const bool done = step == SQLITE_DONE;
  if (!done) Fail("a statement failed");
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

bool SqliteDb::RunScript(std::string_view sql) {
  if (db_ == nullptr) return Fail("the database is not open");
  char* message = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error_ = message ? message : "a statement failed";
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::int64_t SqliteDb::last_insert_id() const {
  return db_ == nullptr ? 0 : sqlite3_last_insert_rowid(db_);
}

void SqliteDb::NoCheckpointOnClose() {
  if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

std::string AsText(const SqlValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* n = std::get_if<std::int64_t>(&value)) return std::to_string(*n);
  if (const auto* d = std::get_if<double>(&value)) return std::to_string(*d);
  return {};
}

std::int64_t AsInt(const SqlValue& value) {
  if (const auto* n = std::get_if<std::int64_t>(&value)) return *n;
  if (const auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d);
  return 0;
}

}  // namespace zorv::journal
