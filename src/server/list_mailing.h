#pragma once

#include "server/serving_tick.h"

namespace zorv {

class Robot;

// The list section of the serving tick: mails the list when Label25 reads "0".
TickFlow ServeListMailing(Robot& robot);
// Label25 from the checked list-timing item ("Send List as Asked" leaves it as it is).
void RestartListCountdown(Robot& robot);

}  // namespace zorv
