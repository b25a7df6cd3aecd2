#pragma once

#include "server/serving_tick.h"

namespace zorv {

class Robot;

// The find section of the serving tick: answers the head of List5.
TickFlow ServeFindRequest(Robot& robot);

}  // namespace zorv
