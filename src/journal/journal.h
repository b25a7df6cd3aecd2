#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/pending_log.h"
#include "journal/sqlite_db.h"

namespace zorv::journal {

// A request a run that did not end left in a queue, in its order.
struct LeftRequest {
  std::int64_t id = 0;
  std::string kind;  // "send", "list", "find"
  std::string member;
  std::string argument;
  std::string entry;  // as its queue held it
  std::string heard;  // UTC
};

// What the runs that did not end left behind, found at the start.
struct Leftovers {
  std::vector<std::int64_t> unfinished_runs;
  std::vector<LeftRequest> queued;
  // SENDs marked "sending" whose outcome never came: never sent again.
  std::vector<LeftRequest> uncertain;
};

// The robot's journal: DIR/zorv.db, SQLite in WAL mode. Every record is in the journal
// when Heard(), Sending(), Ended(), Requeued(), ClearedLeftover() or MailSent() returns:
// copied into DIR/zorv.pending (see PendingLog), so the operating system has it and a
// killed robot loses none. The database takes the records in batches, in one transaction
// for each kCommitEvery of them in time or kBatchRecords of them (and at the run's end,
// and when Flush() is called); a request heard and what happened to it in the same batch
// are one row written once. A commit empties zorv.pending, and the next Open() puts into
// the database what a robot that stopped left there. Nothing is synced
// (synchronous=NORMAL): a power cut may lose the last records, never the database.
// A journal that fails once (disk full, the file gone bad) stops journaling and says so
// once through `on_failure`; the robot serves on.
class Journal {
 public:
  // Opens or creates the database; nothing (with `error`) when it cannot be used.
  static std::unique_ptr<Journal> Open(const std::filesystem::path& dir, std::string& error);
  ~Journal();

  // Told once, with the reason, when journaling stops.
  std::function<void(const std::string&)> on_failure;
  bool working() const { return working_; }

  // Marks every run that did not end as "crashed" and returns what they left.
  Leftovers TakeLeftovers();

  // A new run of the program; `pid` names it.
  void BeginRun(std::int64_t pid, const std::string& command);
  // The run ends: what is still queued is recorded so, and how it ended.
  void EndRun(const std::string& how);
  std::int64_t run() const { return run_; }

  // A request heard, in the journal before it is queued; its id (0 when not journaling).
  std::int64_t Heard(const std::string& kind, const std::string& member,
                     const std::string& argument, const std::string& entry, double t,
                     const std::string& refused);
  // Requests whose mail is about to be sent (a SEND, or the waiting members of a part of
  // the list or of a search's results), marked so before the click.
  void Sending(const std::vector<std::int64_t>& requests);
  // How a request ended: "served", "dead", "full", "dropped", "taken_back", "cleared".
  void Ended(std::int64_t request, const std::string& outcome, const std::string& reason, double t);
  // A request of an earlier run put back into this run's queue.
  void Requeued(std::int64_t request);
  // Leftovers of a run that did not end, not put back: cleared at this run's Start.
  void ClearedLeftover(std::int64_t request);
  // A mail the service accepted; `request` is 0 when no request is known.
  void MailSent(std::int64_t request, const std::string& to, const std::string& subject, double t);

  // Commits the records of the open batch to the database; true when none is left out.
  bool Flush();
  bool pending() const { return !batch_.empty(); }

  // The database, with every record written so far in it.
  SqliteDb& db() {
    Flush();
    return db_;
  }

  static constexpr std::chrono::milliseconds kCommitEvery{50};
  static constexpr std::size_t kBatchRecords = 512;

 private:
  Journal() = default;
  // Puts into the database the records of zorv.pending it does not hold yet.
  bool CatchUp(const std::filesystem::path& pending, std::string& error);
  bool Run(std::string_view sql, const std::vector<SqlValue>& params = {},
           std::vector<SqlRow>* rows = nullptr);
  // Writes a record of one of the journal's statements to zorv.pending and keeps it for
  // the batch; writes the batch to the database once it is kCommitEvery old or full.
  bool Record(std::uint8_t statement, std::vector<SqlValue> values);
  void Stop(const std::string& why);
  // The largest id of `table`, 0 when it is empty.
  std::int64_t LastId(std::string_view sql);
  // UtcNow(), the part up to the second made once per second.
  std::string Stamp();

  SqliteDb db_;
  PendingLog pending_;
  std::int64_t run_ = 0;
  // The ids the next run, request and mail take: records carry them, so that putting a
  // record into the database again gives the same row.
  std::int64_t next_run_ = 1;
  std::int64_t next_request_ = 1;
  std::int64_t next_mail_ = 1;
  // The number of the last record written; the database holds every one up to `applied`.
  std::int64_t seq_ = 0;
  bool working_ = true;
  // The records written since the last commit, oldest first.
  std::vector<PendingRecord> batch_;
  std::chrono::steady_clock::time_point batch_began_;
  std::time_t stamp_seconds_ = -1;
  std::string stamp_prefix_;
  std::int64_t stamp_millis_ = -1;
  std::string stamp_;
};

// Puts into DIR/zorv.db what a robot that stopped left in DIR/zorv.pending, when no robot
// holds the directory (one that does puts it there itself); for readers of the journal.
// False with `error` when it cannot.
bool CatchUpStopped(const std::filesystem::path& dir, std::string& error);

// The time now as UTC "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcNow();

}  // namespace zorv::journal
