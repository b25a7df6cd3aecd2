#include "gui/gui_run.h"

#include <gtest/gtest.h>

namespace zorv::gui {
namespace {

TEST(QtFrontEndRunTest, BadScenarioExitsWithTwoBeforeAnyWindow) {
  GuiOptions options;
  options.scenario_path = "/nonexistent/zorv-gui-test.toml";
  EXPECT_EQ(RunGui(options), 2);
}

}  // namespace
}  // namespace zorv::gui
