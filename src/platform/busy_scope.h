#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/clock.h"
#include "platform/event_loop.h"

namespace zorv {

// A named stretch of work that nobody else may enter while it runs: the serving tick, a
// mail list build, an answer going out. The work holds the scope through a
// `BusyScope::Hold` for as long as it lasts; whoever must not start meanwhile asks
// `held()` and stays out, or looks again later.
//
// Holds are counted: a scope held twice (the same work begun again inside one of its own
// waits) is clear only once both are released, in any order. The scope knows its holders,
// so it can say who holds it. One thread, like the loop: no locking.
//
// Nested running is the danger this names. Everything runs on one loop, so a hold taken by
// an event that is still running further down the stack is released only after whatever
// runs inside that event's waits has returned. Code there must not wait for the scope to
// clear (the wait could only give up): it stays out, or posts a later look.
class BusyScope {
 public:
  // Holds `scope` from construction to destruction. It is pinned where it was made (a
  // local, or an optional or a pointer for work that spans several tasks); holds may be
  // released in any order.
  class Hold {
   public:
    // `who` names the holder ("ServingTick") and must outlive the hold, as a literal does.
    Hold(BusyScope& scope, const char* who);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    friend class BusyScope;
    BusyScope& scope_;
    const char* who_;
    Hold* older_ = nullptr;
    Hold* newer_ = nullptr;
  };

  // `name` says what the scope guards ("serving tick") and must outlive it.
  explicit BusyScope(const char* name) : name_(name) {}
  // A scope goes away only after its last hold.
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  const char* name() const { return name_; }
  // Whether any hold is alive now.
  bool held() const { return depth_ > 0; }
  // How many holds are alive now.
  int depth() const { return depth_; }
  // The holder that took the scope most recently among those still holding it; nullptr
  // when the scope is clear.
  const char* holder() const { return newest_ ? newest_->who_ : nullptr; }

 private:
  const char* name_;
  int depth_ = 0;
  Hold* newest_ = nullptr;  // each hold links to the one taken before it
};

// The first of `scopes` that is held now, in the order given; nullptr when all are clear.
const BusyScope* FirstHeld(std::initializer_list<const BusyScope*> scopes);

// How a wait for scopes to clear ended.
struct ClearWait {
  WaitResult result = WaitResult::kFound;
  // When the wait ended with a scope still held (it gave up or was stopped): that scope,
  // and who held it then. Both null when everything cleared.
  const BusyScope* held = nullptr;
  const char* holder = nullptr;
  // For a wait that gave up: which scope stayed held, by whom, and what the loop had due
  // next, with where each was posted from. Empty otherwise.
  std::string note;
};

// Waits until none of `scopes` is held, through the loop's one wait: it yields and looks,
// and lets time move, until they clear, `stop` holds, the loop quits, or `limit` has
// passed. A scope held beneath the caller on the stack never clears meanwhile (see above):
// such a wait runs to its limit and gives up.
ClearWait WaitUntilClear(EventLoop& loop, std::initializer_list<const BusyScope*> scopes,
                         Duration limit, const std::function<bool()>& stop = {});

}  // namespace zorv
