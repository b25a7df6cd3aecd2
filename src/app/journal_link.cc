#include "app/journal_link.h"

#include <unistd.h>

#include <algorithm>

#include "platform/text.h"
#include "robot/robot.h"

namespace zorv {
namespace {

std::optional<RequestKind> KindNamed(const std::string& name) {
  if (name == "send") return RequestKind::kSend;
  if (name == "list") return RequestKind::kList;
  if (name == "find") return RequestKind::kFind;
  return std::nullopt;
}

ListBox& QueueOf(Robot& robot, RequestKind kind) {
  switch (kind) {
    case RequestKind::kList:
      return robot.server.List4;
    case RequestKind::kFind:
      return robot.server.List5;
    case RequestKind::kSend:
      break;
  }
  return robot.server.List3;
}

// What a request's mail was, for the operator: "mail 3", "the mail list", "results for elvis".
std::string WhatWasSent(const journal::LeftRequest& request) {
  if (request.kind == "list") return "the mail list";
  if (request.kind == "find") return "results for " + request.argument;
  return "mail " + request.argument;
}

}  // namespace

JournalLink::JournalLink(EventLoop& loop, Robot& robot, bool resume)
    : loop_(loop), robot_(robot), resume_(resume) {}

JournalLink::~JournalLink() {
  if (flush_task_ != 0) loop_.CancelTask(flush_task_);
}

void JournalLink::FlushSoon() {
  if (loop_.clock_kind() != ClockKind::kSystem || flush_task_ != 0 || !journaling() ||
      !journal_->pending()) {
    return;
  }
  flush_task_ = loop_.PostTask(journal::Journal::kCommitEvery, [this] {
    flush_task_ = 0;
    if (journal_) journal_->Flush();
  });
}

void JournalLink::Note(const std::string& text) { robot_.desk.front_end.Note(Utf8ToCp1252(text)); }

bool JournalLink::Open(const std::filesystem::path& dir, const std::string& command,
                       std::ostream& err) {
  std::string error;
  if (!lock_.Take(dir, "zorv (pid " + std::to_string(getpid()) + ", " + command + ", since " +
                           journal::UtcNow() + ")",
                  error)) {
    err << "zorv: " << error << "\n";
    return false;
  }
  journal_ = journal::Journal::Open(dir, error);
  if (!journal_) {
    err << "zorv: " << error << "; the robot runs without a journal\n";
    Note("Not journaling: " + error + ".");
    return true;
  }
  journal_->on_failure = [this](const std::string& why) {
    Note("The journal stopped: " + why + "; the robot serves on without journaling.");
  };
  leftovers_ = journal_->TakeLeftovers();
  journal_->BeginRun(getpid(), command);
  if (!leftovers_.uncertain.empty()) {
    std::string names;
    for (const journal::LeftRequest& request : leftovers_.uncertain) {
      names += (names.empty() ? "" : ", ") + request.member + " (" + WhatWasSent(request) + ")";
    }
    Note("Sent or not, unknown: the robot stopped while sending the mail of " + names +
         "; it is not sent again.");
  }
  return true;
}

void JournalLink::Abandon() {
  if (flush_task_ != 0) loop_.CancelTask(flush_task_);
  flush_task_ = 0;
  journal_.reset();
  lock_.Release();
  queued_.clear();
}

std::int64_t JournalLink::IdOf(RequestKind kind, std::string_view entry, bool take) {
  const auto found = queued_.find({kind, std::string(entry)});
  if (found == queued_.end() || found->second.empty()) return 0;
  std::deque<std::int64_t>& ids = found->second;
  auto at = ids.begin();
  if (kind == RequestKind::kSend && sending_ != 0 && entry == sending_entry_) {
    at = std::find(ids.begin(), ids.end(), sending_);
    if (at == ids.end()) at = ids.begin();
  }
  const std::int64_t id = *at;
  if (take) {
    ids.erase(at);
    if (ids.empty()) queued_.erase(found);
  }
  return id;
}

void JournalLink::End(const std::string& how) {
  if (journal_) journal_->EndRun(how);
}

void JournalLink::OnRecord(const sim::EventRecorder::Record& record) {
  if (!journaling()) return;
  // Looked at for every record of the run: compared in place, nothing copied.
  const auto type = record.event.find("type");
  if (type == record.event.end() || *type != "mail") return;
  const std::string subject = record.event.value("subject", "");
  for (const auto& to : record.event.value("to", nlohmann::json::array())) {
    const std::string recipient = to.get<std::string>();
    const bool of_sending = sending_ != 0 && EqualsIgnoreCase(Utf8ToCp1252(recipient), sending_member_);
    journal_->MailSent(of_sending ? sending_ : 0, recipient, subject, record.t);
  }
  FlushSoon();
}

void JournalLink::RequestHeard(RequestKind kind, std::string_view member,
                               std::string_view argument, std::string_view refused) {
  if (!journaling()) return;
  const std::string entry = QueueEntryText(kind, member, argument);
  const std::int64_t id =
      journal_->Heard(std::string(RequestKindName(kind)), Cp1252ToUtf8(member),
                      Cp1252ToUtf8(argument), Cp1252ToUtf8(entry), loop_.NowSeconds(),
                      std::string(refused));
  if (refused.empty() && id != 0) queued_[{kind, entry}].push_back(id);
  FlushSoon();
}

void JournalLink::SendClicking(std::string_view entry) {
  if (!journaling()) return;
  sending_ = 0;
  const std::int64_t id = IdOf(RequestKind::kSend, entry, false);
  if (id == 0) return;
  sending_ = id;
  sending_entry_ = std::string(entry);
  sending_member_ = SendEntry::Parse(entry).member;
  journal_->Sending({sending_});
}

void JournalLink::PartClicking(RequestKind kind, const std::vector<std::string>& entries) {
  if (!journaling()) return;
  std::vector<std::int64_t> ids;
  for (const std::string& entry : entries) {
    if (const std::int64_t id = IdOf(kind, entry, false); id != 0) {
      ids.push_back(id);
    }
  }
  // A later part finds them marked already.
  journal_->Sending(ids);
}

void JournalLink::RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                               std::string_view reason) {
  if (!journaling()) return;
  const std::int64_t id = IdOf(kind, entry, true);
  if (id == 0) return;
  journal_->Ended(id, std::string(RequestEndName(end)), Cp1252ToUtf8(reason), loop_.NowSeconds());
  if (id == sending_) sending_ = 0;
  FlushSoon();
}

void JournalLink::RunBegun() {
  if (!journaling() || leftovers_handled_) return;
  leftovers_handled_ = true;
  if (resume_) {
    PutBackLeftovers();
  } else {
    for (const journal::LeftRequest& request : leftovers_.queued) {
      journal_->ClearedLeftover(request.id);
    }
  }
  FlushSoon();
}

void JournalLink::PutBackLeftovers() {
  ServerWindow& server = robot_.server;
  for (const journal::LeftRequest& request : leftovers_.queued) {
    const std::optional<RequestKind> kind = KindNamed(request.kind);
    if (!kind) continue;
    const std::string entry = Utf8ToCp1252(request.entry);
    ListBox& queue = QueueOf(robot_, *kind);
    if (queue.Contains(entry)) {
      journal_->ClearedLeftover(request.id);
      continue;
    }
    queue.AddItem(entry);
    // A member gets the list once per run: one put back counts as asked.
    if (*kind == RequestKind::kList) server.List8.AddItem(entry);
    queued_[{*kind, entry}].push_back(request.id);
    journal_->Requeued(request.id);
  }
  robot_.RefreshQueueCounts();
}

}  // namespace zorv
