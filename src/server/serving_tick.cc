#include "server/serving_tick.h"

#include "server/find.h"
#include "server/list_mailing.h"
#include "server/robot.h"
#include "server/serving_support.h"

namespace zorv {
namespace {

// Marks the robot's serving tick at work for its lifetime. The Timer already keeps its own
// handler from running twice; this keeps any other caller out as well.
class TickMark {
 public:
  explicit TickMark(Robot& robot) : robot_(robot), entered_(!robot.serving_tick_at_work) {
    robot_.serving_tick_at_work = true;
  }
  ~TickMark() {
    if (entered_) robot_.serving_tick_at_work = false;
  }
  TickMark(const TickMark&) = delete;
  TickMark& operator=(const TickMark&) = delete;

  bool entered() const { return entered_; }

 private:
  Robot& robot_;
  bool entered_;
};

}  // namespace
void ServingTick(Robot& robot) {
  const TickMark mark(robot);
  if (!mark.entered()) return;
  if (robot.server.List3.ListCount() > 0 && ServeSendRequest(robot) == TickFlow::kEndTick) return;
  if (ServingStopped(robot)) return;
  if (robot.server.List5.ListCount() > 0 && ServeFindRequest(robot) == TickFlow::kEndTick) return;
  if (ServingStopped(robot)) return;
  ServeListMailing(robot);
}

}  // namespace zorv
