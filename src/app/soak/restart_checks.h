#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "sim/event_recorder.h"

namespace zorv::soak {

// What one robot process reported of its own work while it lived.
struct LifeLog {
  std::int64_t run = 0;  // its run in the journal
  struct Heard {
    std::string kind;
    std::string member;  // UTF-8, as the journal keeps it
    std::string argument;
    bool refused = false;
  };
  std::vector<Heard> heard;
  // The outcomes it reported: the journal's request id and the outcome's name.
  std::vector<std::pair<std::int64_t, std::string>> ends;
  bool run_begun = false;  // Start began a run (the leftovers were taken back then)
  bool ended = false;      // it ended as a run ends, not killed
};

// The checks of a soak seed whose robot was killed and started again: from what each
// robot reported, the mails the service accepted, and the journal they left.
class RestartChecks {
 public:
  void OnRecord(const sim::EventRecorder::Record& record);
  // Every violation found, the journal at `db` read after every robot has gone.
  std::vector<std::string> Finish(const std::deque<LifeLog>& lives, const std::filesystem::path& db);

 private:
  // Each mail's recipient (in lower case) and subject, one entry per recipient.
  std::vector<std::pair<std::string, std::string>> mails_;
};

}  // namespace zorv::soak
