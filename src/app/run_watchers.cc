#include "app/run_watchers.h"

#include "robot/robot.h"
#ifdef ZORV_HAVE_STATUS
#include "app/status_link.h"
#endif

namespace zorv {
namespace {

#if defined(ZORV_HAVE_STATUS) && defined(ZORV_HAVE_JOURNAL)
nlohmann::json UncertainJson(const std::vector<journal::LeftRequest>& requests) {
  nlohmann::json out = nlohmann::json::array();
  for (const journal::LeftRequest& r : requests) {
    out.push_back({{"member", r.member}, {"kind", r.kind}, {"argument", r.argument}, {"heard", r.heard}});
  }
  return out;
}
#endif

}  // namespace

#ifndef ZORV_HAVE_STATUS
// This build has no status server (the Windows build): nothing to make or stop.
class StatusLink {};
#endif

RunWatchers::RunWatchers(EventLoop& loop, Robot& robot, sim::EventRecorder& recorder)
    : loop_(loop), robot_(robot), recorder_(recorder) {}

RunWatchers::~RunWatchers() { Detach(); }

int RunWatchers::Start(const StatusOptions& status, const JournalOptions& journal,
                       const std::filesystem::path& data_dir, const std::string& command,
                       std::ostream& err) {
  // Unused where this build has neither.
  static_cast<void>(data_dir);
  static_cast<void>(command);
  if (status.wanted()) {
#ifdef ZORV_HAVE_STATUS
    status_ = std::make_unique<StatusLink>(loop_, robot_);
    if (!status_->Start(status, err)) return 2;
    observers_.Add(status_.get());
    // Before the journal opens: its notes (the uncertain requests) reach the page too.
    WatchRecords();
#else
    err << "zorv: this build has no status server\n";
    return 2;
#endif
  }
  if (journal.wanted()) {
#ifdef ZORV_HAVE_JOURNAL
    journal_ = std::make_unique<JournalLink>(loop_, robot_, journal.resume);
    if (!journal_->Open(data_dir, command, err)) return 1;
    observers_.Add(journal_.get());
#ifdef ZORV_HAVE_STATUS
    if (status_) status_->SetUncertain(UncertainJson(journal_->uncertain()));
#endif
#else
    err << "zorv: this build has no journal\n";
    return 2;
#endif
  }
  if (observers_.empty()) return 0;
  WatchRecords();
  robot_.SetEngineObserver(&observers_);
  return 0;
}

void RunWatchers::WatchRecords() {
  if (attached_) return;
  attached_ = true;
  recorder_.set_watcher([this](const sim::EventRecorder::Record& record) {
    static_cast<void>(record);
#ifdef ZORV_HAVE_JOURNAL
    if (journal_) journal_->OnRecord(record);
#endif
#ifdef ZORV_HAVE_STATUS
    if (status_) status_->OnRecord(record);
#endif
  });
}

void RunWatchers::End(const std::string& how) {
  static_cast<void>(how);
#ifdef ZORV_HAVE_JOURNAL
  if (journal_) journal_->End(how);
#endif
  Detach();
}

int RunWatchers::status_port() const {
#ifdef ZORV_HAVE_STATUS
  if (status_) return status_->port();
#endif
  return 0;
}

void RunWatchers::Kill() {
#ifdef ZORV_HAVE_JOURNAL
  if (journal_) journal_->Abandon();
#endif
  Detach();
}

void RunWatchers::Detach() {
  if (!attached_) return;
  attached_ = false;
  recorder_.set_watcher({});
  if (robot_.engine_observer() == &observers_) robot_.SetEngineObserver(nullptr);
#ifdef ZORV_HAVE_STATUS
  if (status_) status_->Stop();
#endif
}

}  // namespace zorv
