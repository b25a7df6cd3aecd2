// The bounds of a scenario's times and the client's fault switches.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/scenario.h"

namespace zorv::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct BoundCase {
  const char* name;
  const char* text;
  const char* key;
  int line;
};

class ScenarioBoundsTest : public ::testing::TestWithParam<BoundCase> {};

// Times the clock's nanoseconds cannot hold are refused with their place, as other bad
// values are.
TEST_P(ScenarioBoundsTest, RefusedWithFileLineAndKey) {
  const ScenarioLoadResult result = LoadScenarioText(GetParam().text, "big.toml");
  ASSERT_TRUE(result.error);
  EXPECT_FALSE(result.scenario);
  EXPECT_EQ(result.error->key, GetParam().key);
  EXPECT_EQ(result.error->line, GetParam().line);
  EXPECT_THAT(result.error->ToString(), HasSubstr("big.toml:"));
  EXPECT_THAT(result.error->message, HasSubstr("100000000"));
}

INSTANTIATE_TEST_SUITE_P(
    Times, ScenarioBoundsTest,
    ::testing::Values(
        BoundCase{"Duration", "[run]\nduration = 9.2e9\n", "run.duration", 2},
        BoundCase{"DurationJustPast", "[run]\nduration = 100000001\n", "run.duration", 2},
        BoundCase{"At", "[[event]]\nat = 9.3e9\njoin = \"A\"\n", "event[1].at", 2},
        BoundCase{"FixedLatency", "[client]\nlatency = 1e10\n", "client.latency", 2},
        BoundCase{"LatencyRange", "[client]\nlatency = [0, 9.2e9]\n", "client.latency", 2},
        BoundCase{"Spike", "[client]\nlatency_spikes = [0.5, 1e12]\n", "client.latency_spikes",
                  2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ScenarioLimitsTest, LongestTimesStillLoad) {
  const ScenarioLoadResult result = LoadScenarioText(
      "[run]\nduration = 100000000\n[client]\nlatency = [0, 100000000]\n"
      "[[event]]\nat = 100000000\njoin = \"A\"\n",
      "long.toml");
  ASSERT_FALSE(result.error) << result.error->ToString();
  EXPECT_EQ(result.scenario->duration, kLongestRunSeconds);
  EXPECT_EQ(result.scenario->events[0].at, kLongestRunSeconds);
}

TEST(ScenarioLimitsTest, ClientFaultSwitchesLoad) {
  const ScenarioLoadResult result = LoadScenarioText(
      "[client]\nlatency_spikes = [0.05, 31]\nnever_opens = [\"forward\", \"im\"]\n", "f.toml");
  ASSERT_FALSE(result.error) << result.error->ToString();
  EXPECT_DOUBLE_EQ(result.scenario->client->spike_chance, 0.05);
  EXPECT_DOUBLE_EQ(result.scenario->client->spike_latency, 31);
  EXPECT_THAT(result.scenario->client->never_opens, ElementsAre("forward", "im"));
}

TEST(ScenarioLimitsTest, BadFaultSwitchesNameTheirPlace) {
  struct Case {
    const char* text;
    const char* key;
  };
  for (const Case& c : {Case{"[client]\nnever_opens = [\"mail\", \"window\"]\n", "client.never_opens[2]"},
                        Case{"[client]\nnever_opens = \"mail\"\n", "client.never_opens"},
                        Case{"[client]\nlatency_spikes = [1.5, 2]\n", "client.latency_spikes"},
                        Case{"[client]\nlatency_spikes = [0.1]\n", "client.latency_spikes"}}) {
    const ScenarioLoadResult result = LoadScenarioText(c.text, "bad.toml");
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_EQ(result.error->key, c.key) << c.text;
    EXPECT_EQ(result.error->line, 2) << c.text;
  }
}

}  // namespace
}  // namespace zorv::sim
