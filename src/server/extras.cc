#include "server/extras.h"

#include <algorithm>

#include "platform/screen_name.h"
#include "platform/text.h"
#include "server/queue_entries.h"

namespace zorv {

void FairTurns::Served(const std::string& name) {
  const std::string key = UpperCp1252(name);
  std::erase(served, key);
  served.push_back(key);
}

int NextSendIndex(const ListBox& queue, const RobotExtras& extras, const FairTurns& turns) {
  const int count = queue.ListCount();
  if (count == 0) return -1;
  if (!extras.fair_queue) return 0;
  // The member served longest ago (never: before everyone) goes next; among equals, the
  // one whose entry came first.
  int best = 0;
  std::ptrdiff_t best_rank = -1;
  for (int i = 0; i < count; ++i) {
    const std::string key = UpperCp1252(SendEntry::Parse(queue.List(i)).member);
    const auto at = std::find(turns.served.begin(), turns.served.end(), key);
    const std::ptrdiff_t rank = at == turns.served.end() ? -1 : at - turns.served.begin();
    if (i == 0 || rank < best_rank) {
      best = i;
      best_rank = rank;
    }
    if (best_rank == -1) break;  // nobody can go before a member never served
  }
  return best;
}

int QueuedSendsOf(const ListBox& queue, const std::string& member) {
  int n = 0;
  for (int i = 0; i < queue.ListCount(); ++i) {
    if (SameScreenName(SendEntry::Parse(queue.List(i)).member, member)) ++n;
  }
  return n;
}

}  // namespace zorv
