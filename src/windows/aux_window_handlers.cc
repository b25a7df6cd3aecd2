#include "windows/aux_window_handlers.h"

#include "server/robot.h"

namespace zorv {

void WireAuxWindows(Robot&) {}

}  // namespace zorv
