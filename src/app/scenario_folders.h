#pragma once

#include <string>
#include <vector>

namespace zorv {

// The running program's own file: what the system says, else `argv0` as given.
std::string ExecutablePath(const char* argv0);

// The bundled scenario `name` ("demo.toml"): in the first of `folders` that holds it, a
// relative folder being taken from the executable's folder (so an installed program finds
// its data folder beside its bin folder wherever it was installed). When none holds it,
// the path in the last folder.
std::string FindBundledScenario(const std::string& executable, const std::string& name,
                                const std::vector<std::string>& folders);

}  // namespace zorv
