#include "journal/journal.h"

#include <chrono>
#include <ctime>
#include <unordered_map>

#include <unistd.h>

#include <fmt/format.h>

#include "journal/data_dir_lock.h"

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
-- What a start puts back and a run's end records as still queued: found without reading
-- every request the robot ever heard.
CREATE INDEX IF NOT EXISTS requests_open ON requests(state) WHERE state IN ('queued','sending');
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY,
  run INTEGER NOT NULL REFERENCES runs(id),
  request INTEGER REFERENCES requests(id),
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  sent TEXT NOT NULL,
  sent_t REAL
);
-- The number of the last record of zorv.pending the tables hold.
CREATE TABLE IF NOT EXISTS journal_state (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  applied INTEGER NOT NULL
);
INSERT OR IGNORE INTO journal_state VALUES (1, 0);
)sql";

// A commit writes its pages to the write-ahead log and syncs nothing, as each record in
// zorv.pending is written and not synced: a power cut may lose the last records (never
// the database itself). The log is copied into the database, with the syncs that costs,
// once it has grown to about 4 MB (SQLite's default), some hours of a busy room; the
// robot's end leaves it for the next start to read back (NoCheckpointOnClose).
constexpr std::string_view kDurability = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=1000";

// The journal's statements, by the number zorv.pending records them under; each takes
// every value it writes (ids and times too), so that running it again gives the same rows.
enum Statement : std::uint8_t {
  kBeginRun,
  kEndQueued,
  kEndRun,
  kHeard,
  kSending,
  kEnded,
  kRequeued,
  kCleared,
  kMailSent,
  kUncertain,
  kCrashed,
  kStatementCount,
  // Not recorded: a request heard with what the rest of its batch said of it.
  kHeardFolded = kStatementCount,
};
constexpr std::string_view kStatements[kStatementCount] = {
    "INSERT INTO runs (id, pid, command, started) VALUES (?, ?, ?, ?)",
    "UPDATE requests SET state = 'still_queued', outcome_at = ? "
    "WHERE last_run = ? AND state IN ('queued','sending')",
    "UPDATE runs SET how = ?, ended = ? WHERE id = ?",
    "INSERT INTO requests (id, run, last_run, kind, member, argument, entry, heard, heard_t, "
    "refused, state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "UPDATE requests SET state = 'sending' WHERE id = ? AND state = 'queued'",
    // One outcome per request, whatever is reported after it.
    "UPDATE requests SET state = ?, outcome_at = ?, outcome_t = ?, reason = ? "
    "WHERE id = ? AND state IN ('queued','sending')",
    "UPDATE requests SET last_run = ?, state = 'queued' WHERE id = ?",
    "UPDATE requests SET state = 'cleared', outcome_at = ?, reason = ? WHERE id = ?",
    "INSERT INTO mails (id, run, request, recipient, subject, sent, sent_t) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)",
    "UPDATE requests SET state = 'uncertain', outcome_at = ?, reason = ? WHERE id = ?",
    "UPDATE runs SET how = 'crashed', ended = ? WHERE how IS NULL",
};
constexpr std::string_view kInsertFolded =
    "INSERT INTO requests (id, run, last_run, kind, member, argument, entry, heard, heard_t, "
    "refused, state, outcome_at, outcome_t, reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr std::string_view kApplied = "UPDATE journal_state SET applied = ?";

// The values of a kHeard record, and where a folded one keeps the rest of its row.
enum HeardValue : std::size_t { kLastRun = 2, kState = 10, kOutcomeAt = 11, kOutcomeT = 12, kReason = 13 };

bool IsOpen(const SqlValue& state) {
  const auto* text = std::get_if<std::string>(&state);
  return text != nullptr && (*text == "queued" || *text == "sending");
}

// What a record of a request's statement does to its row, as its SQL does it.
void FoldInto(std::vector<SqlValue>& row, const PendingRecord& record) {
  const std::vector<SqlValue>& v = record.values;
  switch (record.statement) {
    case kSending:
      if (AsText(row[kState]) == "queued") row[kState] = std::string("sending");
      break;
    case kEnded:  // outcome, at, t, reason, id
      if (IsOpen(row[kState])) {
        row[kState] = v[0];
        row[kOutcomeAt] = v[1];
        row[kOutcomeT] = v[2];
        row[kReason] = v[3];
      }
      break;
    case kRequeued:  // last run, id
      row[kLastRun] = v[0];
      row[kState] = std::string("queued");
      break;
    case kCleared:    // at, reason, id
    case kUncertain:  // at, reason, id
      row[kState] = std::string(record.statement == kCleared ? "cleared" : "uncertain");
      row[kOutcomeAt] = v[0];
      row[kReason] = v[1];
      break;
    default:
      break;
  }
}

// Folds into the record of each request heard in `batch` what the records after it say of
// that request, up to a record that ends a run's queue (it changes rows by their state, so
// the order around it counts): the records left give the same rows as all of them, and a
// request heard and served in one batch is one row written once.
void FoldRequests(std::vector<PendingRecord>& batch) {
  std::unordered_map<std::int64_t, PendingRecord*> heard;
  for (PendingRecord& record : batch) {
    switch (record.statement) {
      case kHeard:
        record.statement = kHeardFolded;
        record.values.resize(kReason + 1);
        heard[AsInt(record.values[0])] = &record;
        break;
      case kSending:
      case kEnded:
      case kRequeued:
      case kCleared:
      case kUncertain:
        if (const auto found = heard.find(AsInt(record.values.back())); found != heard.end()) {
          FoldInto(found->second->values, record);
          record.values.clear();
        }
        break;
      case kEndQueued:
        heard.clear();
        break;
      default:
        break;
    }
  }
}

bool RunRecord(SqliteDb& db, const PendingRecord& record) {
  if (record.statement == kHeardFolded) return db.Run(kInsertFolded, record.values);
  if (record.statement >= kStatementCount) return false;
  return record.values.empty() || db.Run(kStatements[record.statement], record.values);
}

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
  // Records come many to a second, and several to a millisecond: the date and time of day
  // are made once per second, the stamp once per millisecond.
  if (seconds != stamp_seconds_) {
    stamp_prefix_ = SecondsText(seconds);
    stamp_seconds_ = seconds;
    stamp_millis_ = -1;
  }
  if (millis != stamp_millis_) {
    stamp_ = fmt::format("{}{:03}Z", stamp_prefix_, millis);
    stamp_millis_ = millis;
  }
  return stamp_;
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
  db.NoCheckpointOnClose();
  const std::filesystem::path pending = dir / "zorv.pending";
  if (std::string why; !journal->CatchUp(pending, why)) {
    error = "the journal " + path + " cannot take the records of " + pending.string() + ": " + why;
    return nullptr;
  }
  if (!journal->pending_.Open(pending) || !journal->pending_.Clear()) {
    error = journal->pending_.error();
    return nullptr;
  }
  journal->next_run_ = journal->LastId("SELECT MAX(id) FROM runs") + 1;
  journal->next_request_ = journal->LastId("SELECT MAX(id) FROM requests") + 1;
  journal->next_mail_ = journal->LastId("SELECT MAX(id) FROM mails") + 1;
  return journal;
}

bool Journal::CatchUp(const std::filesystem::path& pending, std::string& error) {
  std::vector<SqlRow> rows;
  std::vector<PendingRecord> records;
  if (!db_.Run("SELECT applied FROM journal_state", {}, &rows) || rows.empty()) {
    error = db_.error();
    return false;
  }
  seq_ = AsInt(rows[0][0]);
  if (!PendingLog::Read(pending, records, error)) return false;
  if (records.empty() || records.back().seq <= seq_) return true;
  bool written = db_.Run("BEGIN IMMEDIATE");
  for (const PendingRecord& record : records) {
    if (!written) break;
    if (record.seq <= seq_) continue;
    written = RunRecord(db_, record);
    seq_ = record.seq;
  }
  if (written && db_.Run(kApplied, {seq_}) && db_.Run("COMMIT")) return true;
  error = db_.error();
  db_.Run("ROLLBACK");
  return false;
}

std::int64_t Journal::LastId(std::string_view sql) {
  std::vector<SqlRow> rows;
  return db_.Run(sql, {}, &rows) && !rows.empty() ? AsInt(rows[0][0]) : 0;
}

Journal::~Journal() = default;

void Journal::Stop(const std::string& why) {
  working_ = false;
  if (on_failure) on_failure(why);
}

bool Journal::Record(std::uint8_t statement, std::vector<SqlValue> values) {
  if (!working_) return false;
  if (batch_.empty()) batch_began_ = std::chrono::steady_clock::now();
  batch_.push_back({++seq_, statement, std::move(values)});
  if (!pending_.Append(batch_.back())) {
    Stop(pending_.error());
    return false;
  }
  return (batch_.size() < kBatchRecords &&
          std::chrono::steady_clock::now() - batch_began_ < kCommitEvery) ||
         Flush();
}

bool Journal::Flush() {
  if (batch_.empty() || !working_) return batch_.empty();
  FoldRequests(batch_);
  bool written = Run("BEGIN IMMEDIATE");
  for (const PendingRecord& record : batch_) {
    if (!written) break;
    written = RunRecord(db_, record);
    if (!written) Stop(db_.error());
  }
  batch_.clear();
  if (!written || !Run(kApplied, {seq_}) || !Run("COMMIT")) return false;
  if (!pending_.Clear()) {
    Stop(pending_.error());
    return false;
  }
  return true;
}

bool Journal::Run(std::string_view sql, const std::vector<SqlValue>& params,
                  std::vector<SqlRow>* rows) {
  if (!working_) return false;
  if (db_.Run(sql, params, rows)) return true;
  Stop(db_.error());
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
  for (const LeftRequest& request : left.uncertain) {
    Record(kUncertain, {now, std::string("the robot stopped while sending it"), request.id});
  }
  Record(kCrashed, {now});
  Flush();
  return left;
}

void Journal::BeginRun(std::int64_t pid, const std::string& command) {
  if (Record(kBeginRun, {next_run_, pid, command, Stamp()})) run_ = next_run_++;
  Flush();
}

void Journal::EndRun(const std::string& how) {
  if (run_ == 0) return;
  const std::string now = Stamp();
  Record(kEndQueued, {now, run_});
  Record(kEndRun, {how, now, run_});
  Flush();
}

std::int64_t Journal::Heard(const std::string& kind, const std::string& member,
                            const std::string& argument, const std::string& entry, double t,
                            const std::string& refused) {
  if (run_ == 0) return 0;
  const bool queued = refused.empty();
  const std::int64_t id = next_request_;
  if (!Record(kHeard, {id, run_, run_, kind, member, argument, entry, Stamp(), t,
                       queued ? SqlValue(nullptr) : SqlValue(refused),
                       std::string(queued ? "queued" : "refused")})) {
    return 0;
  }
  ++next_request_;
  return id;
}

void Journal::Sending(const std::vector<std::int64_t>& requests) {
  // In the journal before the click: a robot killed after it never sends the mail again.
  for (std::int64_t request : requests) Record(kSending, {request});
}

void Journal::Ended(std::int64_t request, const std::string& outcome, const std::string& reason,
                    double t) {
  if (request == 0) return;
  Record(kEnded, {outcome, Stamp(), t, reason.empty() ? SqlValue(nullptr) : SqlValue(reason), request});
}

void Journal::Requeued(std::int64_t request) { Record(kRequeued, {run_, request}); }

void Journal::ClearedLeftover(std::int64_t request) {
  Record(kCleared, {Stamp(), std::string("not resumed"), request});
}

void Journal::MailSent(std::int64_t request, const std::string& to, const std::string& subject,
                       double t) {
  if (run_ == 0) return;
  if (Record(kMailSent, {next_mail_, run_, request == 0 ? SqlValue(nullptr) : SqlValue(request), to,
                         subject, Stamp(), t})) {
    ++next_mail_;
  }
}

bool CatchUpStopped(const std::filesystem::path& dir, std::string& error) {
  std::vector<PendingRecord> left;
  if (!PendingLog::Read(dir / "zorv.pending", left, error)) return false;
  if (left.empty()) return true;
  DataDirLock lock;
  std::string busy;
  if (!lock.Take(dir, "zorv (pid " + std::to_string(getpid()) + ", reading the journal)", busy)) {
    return true;  // a robot runs there, and keeps the database up to date itself
  }
  return Journal::Open(dir, error) != nullptr;
}

}  // namespace zorv::journal
