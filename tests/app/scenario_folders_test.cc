#include "app/scenario_folders.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zorv {
namespace {

namespace fs = std::filesystem;

// An installed tree: PREFIX/bin/zorv and PREFIX/share/zorv/scenarios/demo.toml, and a
// source tree's scenarios elsewhere.
class ScenarioFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::ScratchDir("zorv-scenario-folders-");
    fs::remove_all(root_);
    fs::create_directories(root_ / "prefix" / "bin");
    fs::create_directories(root_ / "prefix" / "share" / "zorv" / "scenarios");
    fs::create_directories(root_ / "source" / "scenarios");
    std::ofstream(root_ / "prefix" / "share" / "zorv" / "scenarios" / "demo.toml") << "";
    std::ofstream(root_ / "source" / "scenarios" / "demo.toml") << "";
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Find(const fs::path& executable) {
    return FindBundledScenario(executable.string(), "demo.toml",
                               {"scenarios", "../share/zorv/scenarios",
                                (root_ / "source" / "scenarios").string()});
  }

  fs::path root_;
};

TEST_F(ScenarioFoldersTest, InstalledProgramFindsItsDataFolder) {
  EXPECT_EQ(Find(root_ / "prefix" / "bin" / "zorv"),
            (root_ / "prefix" / "share" / "zorv" / "scenarios" / "demo.toml").string());
}

TEST_F(ScenarioFoldersTest, ScenariosBesideTheProgramComeFirst) {
  fs::create_directories(root_ / "prefix" / "bin" / "scenarios");
  std::ofstream(root_ / "prefix" / "bin" / "scenarios" / "demo.toml") << "";
  EXPECT_EQ(Find(root_ / "prefix" / "bin" / "zorv"),
            (root_ / "prefix" / "bin" / "scenarios" / "demo.toml").string());
}

TEST_F(ScenarioFoldersTest, ABuildTreeFallsBackToTheSourceTree) {
  fs::create_directories(root_ / "build");
  EXPECT_EQ(Find(root_ / "build" / "zorv"),
            (root_ / "source" / "scenarios" / "demo.toml").string());
}

TEST(ExecutablePathTest, IsTheRunningProgram) {
  EXPECT_EQ(fs::path(ExecutablePath("whatever")).filename(), "zorv_tests");
}

}  // namespace
}  // namespace zorv
