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

// The robot's journal: DIR/zorv.db, SQLite in WAL mode. Every record the robot acts on
// is committed before Heard(), Sending(), Ended(), Requeued() or ClearedLeftover()
// returns: a request heard, a mail about to be sent, an outcome. A commit reaches the
// operating system, not the disk (synchronous=NORMAL): a killed robot loses nothing
// committed, a power cut may lose the last commits. Two records wait for the next commit,
// the run's end or Flush() (which a real-time run calls within kCommitEvery of a record):
// a mail the service accepted, and the outcome of a request marked "sending". A robot
// killed before then loses that mail's line of history, or leaves that request uncertain
// instead of served; it never loses a request, and never sends one again.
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

  // A request heard, committed before it is queued; its id (0 when not journaling).
  std::int64_t Heard(const std::string& kind, const std::string& member,
                     const std::string& argument, const std::string& entry, double t,
                     const std::string& refused);
  // Requests whose mail is about to be sent (a SEND, or the waiting members of a part of
  // the list or of a search's results), marked so in one commit.
  void Sending(const std::vector<std::int64_t>& requests);
  // How a request ended: "served", "dead", "full", "dropped", "taken_back", "cleared".
  // The outcome of a request marked "sending" may wait for the next commit: lost in a
  // kill, the request is uncertain, and never sent again; any other is committed at once.
  void Ended(std::int64_t request, const std::string& outcome, const std::string& reason, double t,
             bool was_sending = false);
  // A request of an earlier run put back into this run's queue.
  void Requeued(std::int64_t request);
  // Leftovers of a run that did not end, not put back: cleared at this run's Start.
  void ClearedLeftover(std::int64_t request);
  // A mail the service accepted; `request` is 0 when no request is known.
  void MailSent(std::int64_t request, const std::string& to, const std::string& subject, double t);

  // Commits what is written; true when nothing is left uncommitted.
  bool Flush();
  bool pending() const { return in_transaction_; }

  SqliteDb& db() { return db_; }

  static constexpr std::chrono::milliseconds kCommitEvery{50};

 private:
  enum class Commit { kNow, kSoon };
  Journal() = default;
  bool Run(std::string_view sql, const std::vector<SqlValue>& params = {},
           std::vector<SqlRow>* rows = nullptr);
  // Writes in the open group (opening one), then commits as `commit` says.
  bool Write(std::string_view sql, const std::vector<SqlValue>& params, Commit commit);
  // UtcNow(), the part up to the second made once per second.
  std::string Stamp();

  SqliteDb db_;
  std::int64_t run_ = 0;
  bool working_ = true;
  bool in_transaction_ = false;
  std::time_t stamp_seconds_ = -1;
  std::string stamp_prefix_;
};

// The time now as UTC "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcNow();

}  // namespace zorv::journal
