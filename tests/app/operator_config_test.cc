// The operator's presets file: what each key sets, and a bad file told by its line and key.
#include "app/operator_config.h"

#include <gtest/gtest.h>

#include <string>

#include "app/operator_presets.h"
#include "app/robot_world.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "robot/robot.h"
#include "sim/scenario.h"

namespace zorv {
namespace {

TEST(OperatorConfigTest, AWholeFileSetsEveryPreset) {
  const OperatorConfigResult read = ReadOperatorConfig(R"(
resume = true
list_timing = 0
mail_source = "new"
notification = "im"
[texts]
disclaimer = "Served by ZorvBot"
closing_words = "is in your box"
decoration = "®"
[robot]
fair_queue = true
member_cap = 2
)",
                                                       "presets.toml");
  ASSERT_FALSE(read.error) << read.error->ToString();
  const OperatorPresets& presets = *read.presets;
  EXPECT_TRUE(presets.resume);
  EXPECT_EQ(presets.list_timing, 0);
  EXPECT_EQ(presets.mail_source, PresetMailSource::kNewMail);
  EXPECT_EQ(presets.notification, PresetNotification::kInstantMessage);
  EXPECT_EQ(presets.disclaimer, "Served by ZorvBot");
  EXPECT_EQ(presets.closing_words, "is in your box");
  EXPECT_EQ(presets.decoration, "\xAE");  // code page 1252
  ASSERT_TRUE(presets.robot);
  EXPECT_TRUE(presets.robot->fair_queue);
  EXPECT_EQ(presets.robot->member_cap, 2);
}

TEST(OperatorConfigTest, AnEmptyFileChangesNothing) {
  const OperatorConfigResult read = ReadOperatorConfig("", "presets.toml");
  ASSERT_TRUE(read.presets);
  EXPECT_FALSE(read.presets->resume);
  EXPECT_FALSE(read.presets->list_timing || read.presets->mail_source ||
               read.presets->notification || read.presets->disclaimer || read.presets->robot);
}

TEST(OperatorConfigTest, BadFilesNameTheLineAndTheKey) {
  struct Case {
    const char* text;
    int line;
    const char* key;
    const char* says;
  };
  const Case cases[] = {
      {"resum = true\n", 1, "resum", "did you mean \"resume\"?"},
      {"resume = \"yes\"\n", 1, "resume", "expected true or false"},
      {"\nlist_timing = 6\n", 2, "list_timing", "0 (send lists as asked) to 5"},
      {"list_timing = 1.5\n", 1, "list_timing", "0 (send lists as asked) to 5"},
      {"mail_source = \"aol\"\n", 1, "mail_source", "\"flashmail\" or \"new\""},
      {"notification = true\n", 1, "notification", "\"chat\", \"im\" or \"silent\""},
      {"[texts]\ndecoraton = \"x\"\n", 2, "texts.decoraton", "did you mean \"decoration\"?"},
      {"[texts]\ndisclaimer = 3\n", 2, "texts.disclaimer", "expected a string"},
      {"texts = 3\n", 1, "texts", "expected a table [texts]"},
      {"[robot]\nfair_queu = true\n", 2, "robot.fair_queu", "did you mean \"fair_queue\"?"},
      {"[robot]\nmember_cap = -1\n", 2, "robot.member_cap", "0 (no cap) to 1000"},
      {"resume = \n", 1, "", "not valid TOML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const OperatorConfigResult read = ReadOperatorConfig(c.text, "presets.toml");
    ASSERT_TRUE(read.error);
    EXPECT_FALSE(read.presets);
    EXPECT_EQ(read.error->file, "presets.toml");
    EXPECT_EQ(read.error->line, c.line);
    EXPECT_EQ(read.error->key, c.key);
    EXPECT_NE(read.error->message.find(c.says), std::string::npos) << read.error->message;
  }
}

TEST(OperatorConfigTest, AMissingFileSaysWhy) {
  const OperatorConfigResult read = LoadOperatorConfig("/nonexistent/presets.toml");
  ASSERT_TRUE(read.error);
  EXPECT_NE(read.error->ToString().find("/nonexistent/presets.toml: cannot be read: No such file"),
            std::string::npos)
      << read.error->ToString();
}

// The presets land on the robot as the operator's clicks would put them, after its load
// step has set its defaults.
class OperatorPresetsTest : public ::testing::Test {
 protected:
  OperatorPresetsTest() {
    sim::Scenario scenario;
    scenario.client.emplace();
    scenario.client->screen_name = "ZorvBot";
    run_.emplace(std::move(scenario), loop_, settings_, front_end_);
    run_->PostStart();
    loop_.RunFor(Seconds(5));
  }
  Robot& robot() { return run_->robot(); }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  HeadlessFrontEnd front_end_;
  std::optional<RobotWorld> run_;
};

TEST_F(OperatorPresetsTest, SettingsMoveWithTheirCheckMarks) {
  OperatorPresets presets;
  presets.list_timing = 4;
  presets.mail_source = PresetMailSource::kNewMail;
  presets.notification = PresetNotification::kInstantMessage;
  ApplyOperatorPresets(robot(), presets);
  MenuForm& menus = robot().menu_form;
  EXPECT_EQ(robot().server.Label25.caption, "4");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(menus.timing_items[i]->checked, i == 4) << i;
  EXPECT_TRUE(menus.itemNewMail.checked);
  EXPECT_FALSE(menus.itemFlashMail.checked);
  EXPECT_TRUE(menus.itemIM.checked);
  EXPECT_FALSE(menus.Notchat.checked);

  // From "IM", silent takes both check marks away.
  presets = {};
  presets.notification = PresetNotification::kSilent;
  ApplyOperatorPresets(robot(), presets);
  EXPECT_FALSE(menus.itemIM.checked);
  EXPECT_FALSE(menus.Notchat.checked);
  presets.notification = PresetNotification::kChat;
  ApplyOperatorPresets(robot(), presets);
  EXPECT_TRUE(menus.Notchat.checked);
  EXPECT_FALSE(menus.itemIM.checked);
}

TEST_F(OperatorPresetsTest, WhatIsLeftOutKeepsTheLoadStepsDefaults) {
  const std::string disclaimer = robot().server.Text1.text;
  OperatorPresets presets;
  presets.decoration = "\xAE";
  ApplyOperatorPresets(robot(), presets);
  EXPECT_EQ(robot().server.Text3.text, "\xAE");
  EXPECT_EQ(robot().server.Text1.text, disclaimer);
  EXPECT_NE(disclaimer.find("ZorvBot"), std::string::npos);
  EXPECT_EQ(robot().server.Label25.caption, "1");
  EXPECT_TRUE(robot().menu_form.min1.checked);
  EXPECT_TRUE(robot().menu_form.itemFlashMail.checked);
  EXPECT_TRUE(robot().menu_form.Notchat.checked);
}

}  // namespace
}  // namespace zorv
