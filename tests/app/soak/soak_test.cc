// The soak's scenarios, their files and the command line's refusals of bad input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/simulation_run.h"
#include "app/soak/scenario_toml.h"
#include "app/soak/soak_run.h"
#include "app/soak/soak_scenario.h"
#include "sim/scenario.h"
#include "support/scratch_dir.h"

namespace zorv::soak {
namespace {

using ::testing::HasSubstr;

// A seed's scenario written out loads back to the very same scenario, so `zorv simulate`
// replays the run the soak made; the same seed always makes the same scenario.
TEST(SoakScenarioTest, WrittenScenarioLoadsBackTheSame) {
  for (std::uint64_t seed : {1ULL, 2ULL, 77ULL, 123456789ULL}) {
    const SoakPlan plan = MakeSoakPlan(seed, 3600);
    const std::string toml = ScenarioToToml(plan.scenario);
    EXPECT_EQ(toml, ScenarioToToml(MakeSoakPlan(seed, 3600).scenario));
    const sim::ScenarioLoadResult loaded = sim::LoadScenarioText(toml, "seed.toml");
    ASSERT_FALSE(loaded.error) << loaded.error->ToString();
    EXPECT_EQ(ScenarioToToml(*loaded.scenario), toml) << seed;
    EXPECT_EQ(loaded.scenario->events.size(), plan.scenario.events.size());
  }
  EXPECT_NE(ScenarioToToml(MakeSoakPlan(1, 3600).scenario),
            ScenarioToToml(MakeSoakPlan(2, 3600).scenario));
}

TEST(SoakScenarioTest, SomeSeedsSwitchTheExtrasOnAndTheFileKeepsThem) {
  int on = 0;
  int capped = 0;
  int flood = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const sim::Scenario scenario = MakeSoakPlan(seed, 3600).scenario;
    const sim::ScenarioRobot& r = scenario.robot;
    if (!(r.fair_queue || r.member_cap > 0 || r.queue_status || r.position_feedback ||
          r.self_removal || r.flood_lines > 0)) {
      continue;
    }
    ++on;
    capped += r.member_cap > 0;
    flood += r.flood_lines > 0;
    const sim::ScenarioLoadResult loaded =
        sim::LoadScenarioText(ScenarioToToml(scenario), "seed.toml");
    ASSERT_TRUE(loaded.scenario) << seed;
    const sim::ScenarioRobot& back = loaded.scenario->robot;
    EXPECT_EQ(back.fair_queue, r.fair_queue) << seed;
    EXPECT_EQ(back.member_cap, r.member_cap) << seed;
    EXPECT_EQ(back.queue_status, r.queue_status) << seed;
    EXPECT_EQ(back.position_feedback, r.position_feedback) << seed;
    EXPECT_EQ(back.self_removal, r.self_removal) << seed;
    EXPECT_EQ(back.flood_lines, r.flood_lines) << seed;
    EXPECT_EQ(back.flood_seconds, r.flood_seconds) << seed;
    EXPECT_EQ(back.flood_cooldown, r.flood_cooldown) << seed;
  }
  EXPECT_GT(on, 5);
  EXPECT_LT(on, 35);
  EXPECT_GT(capped, 0);
  EXPECT_GT(flood, 0);
}

TEST(SoakScenarioTest, TextsAndSwitchesSurviveTheFile) {
  sim::Scenario scenario;
  scenario.seed = 9;
  scenario.duration = 12.5;
  scenario.client.emplace();
  scenario.client->screen_name = "Zo\"rv\\Bot";
  scenario.client->never_opens = {"im", "forward"};
  scenario.client->spike_chance = 0.125;
  scenario.client->spike_latency = 31;
  scenario.mails.push_back({"Caf\xE9 \x95 \x81\x09 tab", sim::MailBox::kNew, true});
  sim::ScenarioEvent say;
  say.at = 0.1 + 0.2;  // no short decimal
  say.who = "Al";
  say.text = "!zorvbot \tsend 1 ";
  scenario.events.push_back(say);
  sim::ScenarioEvent click;
  click.at = 3;
  click.kind = sim::ScenarioEvent::Kind::kClick;
  click.target = "Server.List4";
  click.item = "Al";
  scenario.events.push_back(click);

  const sim::ScenarioLoadResult loaded = sim::LoadScenarioText(ScenarioToToml(scenario), "t.toml");
  ASSERT_FALSE(loaded.error) << loaded.error->ToString();
  const sim::Scenario& back = *loaded.scenario;
  EXPECT_EQ(back.client->screen_name, scenario.client->screen_name);
  EXPECT_EQ(back.client->never_opens, scenario.client->never_opens);
  EXPECT_EQ(back.client->spike_latency, 31);
  EXPECT_EQ(back.mails[0].subject, scenario.mails[0].subject);
  EXPECT_TRUE(back.mails[0].dead);
  EXPECT_EQ(back.events[0].at, 0.1 + 0.2);
  EXPECT_EQ(back.events[0].text, "!zorvbot \tsend 1 ");
  EXPECT_EQ(back.events[1].item, "Al");
}

// Found by the scenario loader's fuzz target: "-0.0" wrote "-0", which loads as the integer 0.
TEST(SoakScenarioTest, NegativeZeroWritesBackTheSame) {
  const sim::ScenarioLoadResult loaded =
      sim::LoadScenarioText("[client]\nlatency = [-0.0, 2]\n", "z.toml");
  ASSERT_FALSE(loaded.error);
  const std::string once = ScenarioToToml(*loaded.scenario);
  EXPECT_EQ(ScenarioToToml(*sim::LoadScenarioText(once, "again.toml").scenario), once);
}

// The seeds run and report; whatever they find, every seed is accounted for once.
TEST(SoakRunTest, SeedsRunInVirtualTimeAndReport) {
  const auto scratch = test::ScratchDir("zorv-soak-");
  const SeedResult result = RunSeed(5, 600, scratch);
  EXPECT_EQ(result.seed, 5u);
  const SeedResult again = RunSeed(5, 600, scratch);
  EXPECT_EQ(again.violations, result.violations);  // a seed's run is the same every time
  std::filesystem::remove_all(scratch);
}

class RunOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("zorv-run-options-");
    std::filesystem::create_directories(dir_);
    scenario_ = (dir_ / "s.toml").string();
    std::ofstream(scenario_) << "[run]\nduration = 5\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string scenario_;
};

TEST_F(RunOptionsTest, EventsAndStateInOneFileAreRefused) {
  SimulationOptions options;
  options.scenario_path = scenario_;
  options.quiet = true;
  options.events_path = (dir_ / "out.json").string();
  options.state_path = (dir_ / "." / "out.json").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunSimulation(options), 2);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("the same file"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.json"));
}

#ifdef ZORV_BINARY
// The command line refuses a seed the file would refuse, and one past 64 bits, with exit 2.
TEST_F(RunOptionsTest, BadSeedsAreClearErrors) {
  for (const char* seed : {"-1", "18446744073709551616", "9223372036854775808", "12x"}) {
    const std::string command = std::string(ZORV_BINARY) + " simulate " + scenario_ +
                                " --quiet --seed " + seed + " 2>" + (dir_ / "err").string();
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << seed;
    std::ifstream err(dir_ / "err");
    const std::string text((std::istreambuf_iterator<char>(err)), {});
    EXPECT_THAT(text, HasSubstr("whole number from 0 to 9223372036854775807")) << seed;
  }
  const std::string ok = std::string(ZORV_BINARY) + " simulate " + scenario_ +
                         " --quiet --seed 9223372036854775807";
  EXPECT_EQ(WEXITSTATUS(std::system(ok.c_str())), 0);
}
#endif

}  // namespace
}  // namespace zorv::soak
