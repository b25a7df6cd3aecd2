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

// The scenario a command line names: `argument` itself when it is a file there or a path;
// otherwise the bundled scenario of that name ("demo" or "demo.toml") when there is one;
// else `argument` unchanged, for the reader to say what is wrong with it.
std::string ResolveScenarioArgument(const std::string& executable, const std::string& argument,
                                    const std::vector<std::string>& folders);

struct BundledScenario {
  std::string name;     // "operator_tour", the file's name without ".toml"
  std::string summary;  // the first sentence of the file's opening comment
};

// The scenarios in `folder`, by name.
std::vector<BundledScenario> ListScenarios(const std::string& folder);
// Where the bundled scenarios are looked for, in order: beside the executable's folder in
// "scenarios", the installed data folder, the source tree's.
std::vector<std::string> BundledScenarioFolders();
// A scenario bundled with the program ("demo.toml"): beside the executable's folder in
// "scenarios", in the installed data folder, else in the source tree's.
std::string BundledScenarioPath(const char* argv0, const std::string& name);

}  // namespace zorv
