#pragma once

#include <cstdint>
#include <string_view>

#include "forms/list_box.h"

namespace zorv {

struct Engine;

// Removes the first entry equal to `entry` (exactly); false when there is none.
bool RemoveFirstEqual(ListBox& list, std::string_view entry);

// The run a serving section began in (Engine::run at its start). A section that waited
// past a Stop and a new Start must not touch the new run's queues.
struct RunMark {
  std::uint64_t run = 0;
};
RunMark MarkRun(const Engine& engine);
bool SameRun(const Engine& engine, RunMark mark);
// Removes the SEND request the serving section is at (Engine::send_in_service) if the run
// has not changed and it is still queued: exactly that entry, wherever it now stands.
bool RemoveServedSend(Engine& engine, RunMark mark);
// The same for the search the find section is at (Engine::find_in_service): a member's own
// remove may have taken it off the head meanwhile, and the head is then another member's.
bool RemoveServedFind(Engine& engine, RunMark mark);

}  // namespace zorv
