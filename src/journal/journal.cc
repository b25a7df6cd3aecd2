#include "journal/journal.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace zorv::journal {
namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY,
  pid INTEGER,
  command TEXT,
  started TEXT NOT NULL,
  ended TEXT,
  how TEXT                       -- "duration", "exit", "interrupted", "crashed"; NULL: running
);
CREATE TABLE IF NOT EXISTS requests (
  id INTEGER PRIMARY KEY,
  run INTEGER NOT NULL REFERENCES runs(id),     -- the run that heard it
  last_run INTEGER NOT NULL REFERENCES runs(id),-- the run that had it queued last
  kind TEXT NOT NULL,            -- "send", "list", "find"
  member TEXT NOT NULL,
  argument TEXT NOT NULL,
  entry TEXT NOT NULL,
  heard TEXT NOT NULL,
  heard_t REAL,
  refused TEXT,                  -- why it was not queued; NULL: queued
  state TEXT NOT NULL,           -- "queued", "sending", or its outcome
  outcome_at TEXT,
  outcome_t REAL,
  reason TEXT
);
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY,
  run INTEGER NOT NULL REFERENCES runs(id),
  request INTEGER REFERENCES requests(id),
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  sent TEXT NOT NULL,
  sent_t REAL
);
)sql";

// A commit writes its pages to the write-ahead log and syncs nothing: once written, the
// operating system has them, and a killed process loses none. A power cut may lose the
// last commits (never the database itself). The log is copied into the database, with
// the syncs that costs, only once it has grown to about 40 MB (and when the last
// connection closes), not every 4 MB on the way of the robot's work.
constexpr std::string_view kDurability = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=10000";

}  // namespace

namespace {

// The date and time of day of `seconds` as "YYYY-MM-DDTHH:MM:SS.".
std::string SecondsText(std::time_t seconds) {
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{}{:03}Z", SecondsText(std::chrono::system_clock::to_time_t(now)), millis);
}

std::string Journal::Stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // Records come many to a second: the date and time of day are made once per second.
  if (seconds != stamp_seconds_) {
    stamp_prefix_ = SecondsText(seconds);
    stamp_seconds_ = seconds;
  }
  return fmt::format("{}{:03}Z", stamp_prefix_, millis);
}

std::unique_ptr<Journal> Journal::Open(const std::filesystem::path& dir, std::string& error) {
  std::unique_ptr<Journal> journal(new Journal());
  const std::string path = (dir / "zorv.db").string();
  SqliteDb& db = journal->db_;
  std::vector<SqlRow> rows;
  if (!db.Open(path, true) || !db.RunScript("PRAGMA journal_mode=WAL") ||
      !db.Run("PRAGMA journal_mode", {}, &rows) || !db.RunScript(kDurability) ||
      !db.RunScript(kSchema)) {
    error = "the journal " + path + " cannot be used: " + db.error();
    return nullptr;
  }
  if (rows.empty() || AsText(rows[0][0]) != "wal") {
    error = "the journal " + path + " cannot be used: it does not take write-ahead logging";
    return nullptr;
  }
  return journal;
}

Journal::~Journal() = default;

bool Journal::Write(std::string_view sql, const std::vector<SqlValue>& params, Commit commit) {
  if (!in_transaction_) {
    if (!Run("BEGIN IMMEDIATE")) return false;
    in_transaction_ = true;
  }
  if (!Run(sql, params)) return false;
  return commit == Commit::kNow ? Flush() : true;
}

bool Journal::Flush() {
  if (!in_transaction_) return true;
  in_transaction_ = false;
  return Run("COMMIT");
}

bool Journal::Run(std::string_view sql, const std::vector<SqlValue>& params,
                  std::vector<SqlRow>* rows) {
  if (!working_) return false;
  if (db_.Run(sql, params, rows)) return true;
  working_ = false;
  if (on_failure) on_failure(db_.error());
  return false;
}

Leftovers Journal::TakeLeftovers() {
  Leftovers left;
  Flush();
  std::vector<SqlRow> runs;
  if (!Run("SELECT id FROM runs WHERE how IS NULL ORDER BY id", {}, &runs)) return left;
  for (const SqlRow& row : runs) left.unfinished_runs.push_back(AsInt(row[0]));
  // A run that ended recorded its queue as still queued: what is left queued or sending
  // is of runs that did not end (this one or one before that was never resumed).
  std::vector<SqlRow> requests;
  Run("SELECT id, kind, member, argument, entry, state, heard FROM requests "
      "WHERE state IN ('queued','sending') ORDER BY id",
      {}, &requests);
  for (const SqlRow& row : requests) {
    LeftRequest request{AsInt(row[0]), AsText(row[1]), AsText(row[2]), AsText(row[3]),
                        AsText(row[4]), AsText(row[6])};
    (AsText(row[5]) == "sending" ? left.uncertain : left.queued).push_back(std::move(request));
  }
  const std::string now = Stamp();
  Run("BEGIN IMMEDIATE");
  for (const LeftRequest& request : left.uncertain) {
    Run("UPDATE requests SET state = 'uncertain', outcome_at = ?, reason = ? WHERE id = ?",
        {now, std::string("the robot stopped while sending it"), request.id});
  }
  Run("UPDATE runs SET how = 'crashed', ended = ? WHERE how IS NULL", {now});
  Run("COMMIT");
  return left;
}

void Journal::BeginRun(std::int64_t pid, const std::string& command) {
  if (Write("INSERT INTO runs (pid, command, started) VALUES (?, ?, ?)", {pid, command, Stamp()},
            Commit::kNow)) {
    run_ = db_.last_insert_id();
  }
}

void Journal::EndRun(const std::string& how) {
  if (run_ == 0) return;
  const std::string now = Stamp();
  Write("UPDATE requests SET state = 'still_queued', outcome_at = ? "
        "WHERE last_run = ? AND state IN ('queued','sending')",
        {now, run_}, Commit::kSoon);
  Write("UPDATE runs SET how = ?, ended = ? WHERE id = ?", {how, now, run_}, Commit::kNow);
}

std::int64_t Journal::Heard(const std::string& kind, const std::string& member,
                            const std::string& argument, const std::string& entry, double t,
                            const std::string& refused) {
  if (run_ == 0) return 0;
  const bool queued = refused.empty();
  if (!Write("INSERT INTO requests (run, last_run, kind, member, argument, entry, heard, heard_t, "
             "refused, state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {run_, run_, kind, member, argument, entry, Stamp(), t,
              queued ? SqlValue(nullptr) : SqlValue(refused),
              std::string(queued ? "queued" : "refused")},
             Commit::kNow)) {
    return 0;
  }
  return db_.last_insert_id();
}

void Journal::Sending(const std::vector<std::int64_t>& requests) {
  // Committed before the click: a robot killed after it never sends the mail again.
  for (std::int64_t request : requests) {
    Write("UPDATE requests SET state = 'sending' WHERE id = ? AND state = 'queued'", {request},
          Commit::kSoon);
  }
  Flush();
}

void Journal::Ended(std::int64_t request, const std::string& outcome, const std::string& reason,
                    double t, bool was_sending) {
  if (request == 0) return;
  // One outcome per request, whatever is reported after it.
  Write("UPDATE requests SET state = ?, outcome_at = ?, outcome_t = ?, reason = ? "
        "WHERE id = ? AND state IN ('queued','sending')",
        {outcome, Stamp(), t, reason.empty() ? SqlValue(nullptr) : SqlValue(reason), request},
        was_sending ? Commit::kSoon : Commit::kNow);
}

void Journal::Requeued(std::int64_t request) {
  Write("UPDATE requests SET last_run = ?, state = 'queued' WHERE id = ?", {run_, request},
        Commit::kNow);
}

void Journal::ClearedLeftover(std::int64_t request) {
  Write("UPDATE requests SET state = 'cleared', outcome_at = ?, reason = ? WHERE id = ?",
        {Stamp(), std::string("not resumed"), request}, Commit::kNow);
}

void Journal::MailSent(std::int64_t request, const std::string& to, const std::string& subject,
                       double t) {
  if (run_ == 0) return;
  Write("INSERT INTO mails (run, request, recipient, subject, sent, sent_t) VALUES (?, ?, ?, ?, ?, ?)",
        {run_, request == 0 ? SqlValue(nullptr) : SqlValue(request), to, subject, Stamp(), t},
        Commit::kSoon);
}

}  // namespace zorv::journal
