#include "platform/busy_scope.h"

#include <cassert>
#include <cstdio>

namespace zorv {
namespace {

// How many of the loop's next tasks a note names.
constexpr std::size_t kTasksNamed = 3;

std::string SecondsText(Duration d) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", ToSeconds(d));
  return text;
}

std::string GaveUpNote(const EventLoop& loop, const BusyScope& scope, Duration limit) {
  std::string note = "The wait for the ";
  note += scope.name();
  note += " to clear gave up after ";
  note += SecondsText(limit);
  note += ": held by ";
  note += scope.holder();
  const std::vector<PendingTask> next = loop.NextTasks(kTasksNamed);
  note += next.empty() ? "; nothing was due." : "; due next:";
  for (std::size_t i = 0; i < next.size(); ++i) {
    note += i == 0 ? " " : ", ";
    note += OriginText(next[i].from);
    note += " at ";
    note += SecondsText(next[i].when);
  }
  return note;
}

}  // namespace

BusyScope::Hold::Hold(BusyScope& scope, const char* who) : scope_(scope), who_(who) {
  older_ = scope_.newest_;
  if (older_) older_->newer_ = this;
  scope_.newest_ = this;
  ++scope_.depth_;
}

BusyScope::Hold::~Hold() {
  if (newer_) {
    newer_->older_ = older_;
  } else {
    scope_.newest_ = older_;
  }
  if (older_) older_->newer_ = newer_;
  --scope_.depth_;
}

BusyScope::~BusyScope() { assert(depth_ == 0 && "a scope went away while held"); }

const BusyScope* FirstHeld(std::initializer_list<const BusyScope*> scopes) {
  for (const BusyScope* scope : scopes) {
    if (scope->held()) return scope;
  }
  return nullptr;
}

ClearWait WaitUntilClear(EventLoop& loop, std::initializer_list<const BusyScope*> scopes,
                         Duration limit, const std::function<bool()>& stop) {
  ClearWait wait;
  wait.result = loop.Wait([&] { return FirstHeld(scopes) == nullptr; }, limit, stop);
  if (wait.result == WaitResult::kFound) return wait;
  wait.held = FirstHeld(scopes);
  if (!wait.held) return wait;  // stopped just as the last one cleared
  wait.holder = wait.held->holder();
  if (wait.result == WaitResult::kGaveUp) wait.note = GaveUpNote(loop, *wait.held, limit);
  return wait;
}

}  // namespace zorv
