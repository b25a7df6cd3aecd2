#include "app/front_end_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/scenario_folders.h"

namespace zorv {

int RunFrontEndProgram(const char* argv0, int count, char** args) {
  const std::filesystem::path program =
      std::filesystem::path(ExecutablePath(argv0)).parent_path() / "zorv-gui";
#ifdef _WIN32
  (void)count;
  (void)args;
  std::cerr << "zorv: this build has no desktop front end; use `zorv simulate`.\n";
  return 1;
#else
  std::string name = "zorv-gui";
  std::vector<char*> argv = {name.data()};
  for (int i = 0; i < count; ++i) argv.push_back(args[i]);
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  const int error = errno;
  if (error == ENOENT) {
    std::cerr << "zorv: this build has no desktop front end (" << program.string()
              << " is missing); use `zorv simulate`.\n";
  } else {
    std::cerr << "zorv: cannot run the desktop front end " << program.string() << ": "
              << std::strerror(error) << "\n";
  }
  return 1;
#endif
}

}  // namespace zorv
