#pragma once

#ifdef _WIN32

#include "app/operator_presets.h"
#include "app/serve_command.h"

namespace zorv {

// `zorv.exe serve` (the Windows build): the robot in real time against whatever chat
// client runs on the desktop, found as the robot finds it, waiting (with a note) while
// there is none. Runs until Exit, SIGINT or SIGTERM; then writes its event stream (the
// robot's own records), state dump and summary. This build has neither a status server nor
// a journal: an explicit --status address or --resume is refused (exit 2).
int RunDesktopServe(const ServeOptions& options, const OperatorPresets& presets);

}  // namespace zorv
#endif
