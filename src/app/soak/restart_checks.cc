#include "app/soak/restart_checks.h"

#include <map>
#include <tuple>

#include <fmt/format.h>

#include "journal/journal.h"
#include "journal/sqlite_db.h"

namespace zorv::soak {
namespace {

using journal::AsInt;
using journal::AsText;
using journal::SqlRow;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The kind of request a mail's subject answers.
std::string KindOfSubject(const std::string& subject) {
  if (subject.find("mail list") != std::string::npos) return "list";
  if (subject.find("results") != std::string::npos) return "find";
  return "send";
}

class Finder {
 public:
  Finder(const std::deque<LifeLog>& lives, journal::SqliteDb& db, std::vector<std::string>& out)
      : lives_(lives), db_(db), out_(out) {}

  void Integrity() {
    std::vector<SqlRow> rows;
    if (!db_.Run("PRAGMA integrity_check", {}, &rows) || rows.empty() || AsText(rows[0][0]) != "ok") {
      out_.push_back("the journal fails its integrity check: " +
                     (rows.empty() ? db_.error() : AsText(rows[0][0])));
    }
  }

  // Every request each robot heard is in the journal once, under its run.
  void HeardOnce() {
    using Key = std::tuple<std::int64_t, std::string, std::string, std::string, bool>;
    std::map<Key, int> balance;
    for (const LifeLog& life : lives_) {
      for (const LifeLog::Heard& h : life.heard) {
        ++balance[{life.run, h.kind, h.member, h.argument, h.refused}];
      }
    }
    std::vector<SqlRow> rows;
    db_.Run("SELECT run, kind, member, argument, refused IS NOT NULL FROM requests", {}, &rows);
    for (const SqlRow& row : rows) {
      --balance[{AsInt(row[0]), AsText(row[1]), AsText(row[2]), AsText(row[3]), AsInt(row[4]) != 0}];
    }
    for (const auto& [key, left] : balance) {
      if (left == 0) continue;
      const auto& [run, kind, member, argument, refused] = key;
      out_.push_back(fmt::format("run {}: {} {} {} ({}) heard {} journaled", run, member, kind,
                                 argument, refused ? "refused" : "queued",
                                 left > 0 ? fmt::format("{} more time(s) than", left)
                                          : fmt::format("{} fewer time(s) than", -left)));
    }
  }

  // Each request has one outcome at most, across every robot, and the journal holds it.
  void OneOutcome() {
    std::map<std::int64_t, std::vector<std::string>> ends;
    for (const LifeLog& life : lives_) {
      for (const auto& [id, end] : life.ends) ends[id].push_back(end);
    }
    for (const auto& [id, outcomes] : ends) {
      std::vector<SqlRow> rows;
      db_.Run("SELECT state FROM requests WHERE id = ?", {id}, &rows);
      const std::string journaled = rows.empty() ? "nothing" : AsText(rows[0][0]);
      if (outcomes.size() > 1) {
        out_.push_back(fmt::format("request {} had {} outcomes across the robot's lives ({}, ...)",
                                   id, outcomes.size(), outcomes[0]));
      } else if (journaled != outcomes[0] && journaled != "uncertain" && journaled != "sending") {
        // An outcome after a "sending" mark may be lost with the robot: uncertain then (or
        // still sending when no robot came after).
        out_.push_back(fmt::format("request {} ended {}, the journal says {}", id, outcomes[0],
                                   journaled));
      }
    }
  }

  // What a killed robot left queued was put back and served or accounted for by the next
  // one, unless the seed ended before a robot started a run again.
  void LeftoversAccounted() {
    if (lives_.empty() || !lives_.back().ended || !lives_.back().run_begun) return;
    std::vector<SqlRow> rows;
    db_.Run("SELECT id, member, kind, argument, state, last_run FROM requests "
            "WHERE refused IS NULL AND state IN ('queued', 'sending')",
            {}, &rows);
    for (const SqlRow& row : rows) {
      out_.push_back(fmt::format("request {} ({} {} {}) of run {} was left {} for good",
                                 AsInt(row[0]), AsText(row[1]), AsText(row[2]), AsText(row[3]),
                                 AsInt(row[5]), AsText(row[4])));
    }
  }

  // No request is mailed twice: one mail at most per SEND in the journal, and no member
  // gets a mail more often than they asked for its kind.
  void NoMailTwice(const std::vector<std::pair<std::string, std::string>>& mails) {
    std::vector<SqlRow> rows;
    db_.Run("SELECT request, COUNT(*) FROM mails WHERE request IS NOT NULL GROUP BY request "
            "HAVING COUNT(*) > 1",
            {}, &rows);
    for (const SqlRow& row : rows) {
      out_.push_back(fmt::format("request {} was mailed {} times", AsInt(row[0]), AsInt(row[1])));
    }
    std::map<std::pair<std::string, std::string>, std::int64_t> asked;
    rows.clear();
    db_.Run("SELECT member, kind, COUNT(*) FROM requests WHERE refused IS NULL GROUP BY 1, 2", {},
            &rows);
    for (const SqlRow& row : rows) asked[{Lower(AsText(row[0])), AsText(row[1])}] += AsInt(row[2]);
    std::map<std::pair<std::string, std::string>, std::int64_t> got;
    for (const auto& [to, subject] : mails) ++got[{to, subject}];
    for (const auto& [mail, times] : got) {
      const std::string kind = KindOfSubject(mail.second);
      const auto found = asked.find({mail.first, kind});
      const std::int64_t asks = found == asked.end() ? 0 : found->second;
      if (times > asks) {
        out_.push_back(fmt::format("{} got \"{}\" {} times, having asked {} time(s) for a {}",
                                   mail.first, mail.second, times, asks, kind));
      }
    }
  }

 private:
  const std::deque<LifeLog>& lives_;
  journal::SqliteDb& db_;
  std::vector<std::string>& out_;
};

}  // namespace

void RestartChecks::OnRecord(const sim::EventRecorder::Record& record) {
  const auto type = record.event.find("type");
  if (type == record.event.end() || *type != "mail") return;
  const std::string subject = record.event.value("subject", std::string());
  for (const auto& to : record.event.value("to", nlohmann::json::array())) {
    mails_.emplace_back(Lower(to.get<std::string>()), subject);
  }
}

std::vector<std::string> RestartChecks::Finish(const std::deque<LifeLog>& lives,
                                               const std::filesystem::path& db_path) {
  std::vector<std::string> violations;
  // What the last robot, when killed, left for its next start is the journal's as well.
  std::string error;
  if (!journal::CatchUpStopped(db_path.parent_path(), error)) {
    violations.push_back("the journal cannot take what a killed robot left: " + error);
    return violations;
  }
  journal::SqliteDb db;
  if (!db.Open(db_path.string(), false)) {
    violations.push_back("the journal cannot be read: " + db.error());
    return violations;
  }
  Finder finder(lives, db, violations);
  finder.Integrity();
  finder.HeardOnce();
  finder.OneOutcome();
  finder.LeftoversAccounted();
  finder.NoMailTwice(mails_);
  return violations;
}

}  // namespace zorv::soak
