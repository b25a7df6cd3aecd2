#include "app/run_summary.h"

#include <fmt/format.h>

namespace zorv {

void RunSummary::Add(const sim::EventRecorder::Record& record) {
  const nlohmann::json& event = record.event;
  const std::string type = event.value("type", "");
  if (only_notes_ && type != "note") return;
  if (type == "mail") {
    if (event.value("via", "") == "forward") {
      ++served_;
    } else if (event.value("subject", "").find(" mail list") != std::string::npos) {
      // The robot composes two kinds of mail: parts of its list, whose subject says so
      // (with the part's number after it when the list goes out in parts), and search
      // results.
      ++lists_mailed_;
    } else {
      ++searches_mailed_;
    }
  } else if (type == "mail_refused") {
    ++(event.value("reason", "") == "mailbox full" ? full_ : dead_);
  } else if (type == "note") {
    ++notes_;
  }
}

void RunSummary::AddOutcome(RequestKind kind, RequestEnd end) {
  if (end == RequestEnd::kFull) {
    ++full_;
  } else if (end == RequestEnd::kDead) {
    ++dead_;
  } else if (end == RequestEnd::kServed) {
    ++(kind == RequestKind::kSend ? served_ : kind == RequestKind::kList ? lists_mailed_
                                                                         : searches_mailed_);
  }
}

std::string RunSummary::Format(double end_seconds, const std::string& end_reason) const {
  return fmt::format(
      "Run ended by {} at {:.1f} s: served {}, refused {} (dead {}, full {}), lists mailed {}, "
      "searches mailed {}, notes {}",
      end_reason, end_seconds, served_, dead_ + full_, dead_, full_, lists_mailed_,
      searches_mailed_, notes_);
}

}  // namespace zorv
