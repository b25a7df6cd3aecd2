#include "server/serving_tick.h"

#include "server/find.h"
#include "server/serve_send_request.h"
#include "server/list_mailing.h"
#include "server/engine.h"
#include "server/serving_waits.h"

namespace zorv {
namespace {

// Marks the engine's serving tick at work for its lifetime. The Timer already keeps its own
// handler from running twice; this keeps any other caller out as well.
class TickMark {
 public:
  explicit TickMark(Engine& engine) : engine_(engine), entered_(!engine.serving_tick_at_work) {
    engine_.serving_tick_at_work = true;
  }
  ~TickMark() {
    if (entered_) engine_.serving_tick_at_work = false;
  }
  TickMark(const TickMark&) = delete;
  TickMark& operator=(const TickMark&) = delete;

  bool entered() const { return entered_; }

 private:
  Engine& engine_;
  bool entered_;
};

}  // namespace
void ServingTick(Engine& engine) {
  const TickMark mark(engine);
  if (!mark.entered()) return;
  // An extra's instant answer is going out: its window and the tick's would mix.
  if (engine.answers.sending) return;
  ++engine.ticks_begun;
  // Get Mail is rebuilding the mail list and its file: the queues wait for them.
  if (engine.building_mail_list) return;
  if (engine.server.List3.ListCount() > 0 && ServeSendRequest(engine) == TickFlow::kEndTick) return;
  if (ServingStopped(engine)) return;
  if (engine.server.List5.ListCount() > 0 && ServeFindRequest(engine) == TickFlow::kEndTick) return;
  if (ServingStopped(engine)) return;
  ServeListMailing(engine);
}

}  // namespace zorv
