#include "windows/aux_window_handlers.h"

#include "server/robot.h"

namespace zorv {

__attribute__((weak)) void WireAuxWindows(Robot&) {}

}  // namespace zorv
