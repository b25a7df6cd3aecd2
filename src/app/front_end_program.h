#pragma once

namespace zorv {

// `zorv gui ARGS...`: the desktop front end is a program of its own, zorv-gui beside the
// running one, so that only it loads Qt. Replaces this process with `zorv-gui ARGS...`
// (`args` holds `count` arguments); returns only when it cannot be run, with exit status 1
// after saying why on the standard error.
int RunFrontEndProgram(const char* argv0, int count, char** args);

}  // namespace zorv
