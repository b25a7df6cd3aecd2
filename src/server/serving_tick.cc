#include "server/serving_tick.h"

#include "server/client_follow.h"
#include "server/find.h"
#include "server/serve_send_request.h"
#include "server/list_mailing.h"
#include "server/engine.h"
#include "server/serving_waits.h"

namespace zorv {

void ServingTick(Engine& engine) {
  // The Timer already keeps its own handler from running twice; this keeps any other
  // caller out as well.
  if (engine.serving_tick.held()) return;
  const BusyScope::Hold tick(engine.serving_tick, "ServingTick");
  // An extra's instant answer is going out: its window and the tick's would mix.
  if (engine.answers.sending.held()) return;
  ++engine.ticks_begun;
  // Get Mail is rebuilding the mail list and its file, or waits to: the queues wait for them.
  if (engine.mail_list_build.held() || engine.get_mail_held) return;
  // The client is gone, or back without the mailbox open yet: the queues wait for it.
  if (ServingWaitsForClient(engine)) return;
  if (engine.server.List3.ListCount() > 0 && ServeSendRequest(engine) == TickFlow::kEndTick) return;
  if (ServingStopped(engine)) return;
  if (engine.server.List5.ListCount() > 0 && ServeFindRequest(engine) == TickFlow::kEndTick) return;
  if (ServingStopped(engine)) return;
  ServeListMailing(engine);
}

}  // namespace zorv
