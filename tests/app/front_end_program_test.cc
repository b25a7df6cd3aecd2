// `zorv gui` runs zorv-gui, the one program that loads Qt, with its own arguments.
#include "support/scratch_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zorv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

#ifdef ZORV_BINARY
struct Outcome {
  int status;
  std::string err;
};

// Runs `zorv gui ARGS` where there is no display.
Outcome RunGuiWithoutDisplay(const std::string& args) {
  const fs::path dir = test::ScratchDir("zorv-front-end-");
  fs::create_directories(dir);
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                              std::string(ZORV_BINARY) + " gui " + args + " 2>" +
                              (dir / "err").string() + " >/dev/null";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / "err");
  Outcome outcome{WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
  fs::remove_all(dir);
  return outcome;
}

bool FrontEndBuilt() { return fs::exists(fs::path(ZORV_BINARY).parent_path() / "zorv-gui"); }

TEST(FrontEndProgramTest, GuiTakesItsArgumentsAndSaysWhenItNeedsADisplay) {
  if (!FrontEndBuilt()) {
    const Outcome outcome = RunGuiWithoutDisplay("");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("no desktop front end"));
    return;
  }
  const std::string demo = std::string(ZORV_SOURCE_DIR) + "/scenarios/demo.toml";
  const struct {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      // Bad input is found before the display is looked for.
      {demo, 1, "`zorv gui` needs a display: DISPLAY is not set"},
      {demo, 1, "xvfb-run -a zorv gui"},
      {demo, 1, "zorv simulate SCENARIO.toml"},
      {"/nonexistent/zorv-front-end.toml", 2, "zorv: bad scenario"},
      {"--events /tmp/x --state /tmp/x " + demo, 2, "name the same file"},
      {"--seed 12x " + demo, 2, "whole number from 0"},
      {"--bogus", 2, "--bogus"},
      {"--version", 0, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunGuiWithoutDisplay(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args << "\n" << outcome.err;
    EXPECT_THAT(outcome.err, HasSubstr(c.says)) << c.args;
    EXPECT_THAT(outcome.err, ::testing::Not(HasSubstr("Reinstalling"))) << c.args;
  }
}
#endif

}  // namespace
}  // namespace zorv
