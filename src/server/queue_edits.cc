#include "server/queue_edits.h"

#include "server/engine.h"

namespace zorv {

bool RemoveFirstEqual(ListBox& list, std::string_view entry) {
  const int at = list.IndexOf(entry);
  if (at < 0) return false;
  list.RemoveItem(at);
  return true;
}

RunMark MarkRun(const Engine& engine) { return RunMark{engine.run}; }

bool SameRun(const Engine& engine, RunMark mark) { return engine.run == mark.run; }

bool RemoveServedFind(Engine& engine, RunMark mark) {
  return SameRun(engine, mark) && RemoveFirstEqual(engine.server.List5, engine.find_in_service);
}

bool RemoveServedSend(Engine& engine, RunMark mark) {
  // Exactly the entry the section is at: the operator's Rest Server may have taken it off
  // the head meanwhile, and the head is then another member's.
  return SameRun(engine, mark) && RemoveFirstEqual(engine.server.List3, engine.send_in_service);
}

}  // namespace zorv
