#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zorv::test {

struct CommandResult {
  int exit_code;
  std::string out;
  std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the built zorv with `arguments` (as a shell would split them) in `folder`, its
// outputs caught in files there.
inline CommandResult RunZorv(const std::string& arguments, const std::filesystem::path& folder) {
  const std::filesystem::path out = folder / "zorv-stdout";
  const std::filesystem::path err = folder / "zorv-stderr";
  const std::string command = "cd '" + folder.string() + "' && " + ZORV_BINARY + " " + arguments +
                              " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  CommandResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(out),
                       ReadWhole(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

}  // namespace zorv::test
