#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zorv::test {

// A folder of the running test's own under the system's temporary folder: named after
// the test and the process, so tests run side by side (several builds, ctest -j) never
// share one.
inline std::filesystem::path ScratchDir(const std::string& prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix;
  if (info != nullptr) name += std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

// ScratchDir(prefix), made anew and empty.
inline std::filesystem::path EmptyScratchDir(const std::string& prefix) {
  const std::filesystem::path dir = ScratchDir(prefix);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace zorv::test
