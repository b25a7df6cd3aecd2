// The scenario loader: any text gives a scenario or an error with its place, never both;
// a loaded scenario has its events in time order within the run's bounds, and writing it
// out and loading that again gives the same scenario.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/soak/scenario_toml.h"
#include "sim/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const zorv::sim::ScenarioLoadResult loaded = zorv::sim::LoadScenarioText(text, "fuzz.toml");
  if (loaded.scenario.has_value() == loaded.error.has_value()) std::abort();
  if (loaded.error) {
    if (loaded.error->file != "fuzz.toml" || loaded.error->message.empty()) std::abort();
    return 0;
  }
  const zorv::sim::Scenario& scenario = *loaded.scenario;
  for (std::size_t i = 0; i < scenario.events.size(); ++i) {
    const double at = scenario.events[i].at;
    if (at < 0 || at > zorv::sim::kLongestRunSeconds) std::abort();
    if (i > 0 && at < scenario.events[i - 1].at) std::abort();
  }
  if (scenario.duration <= 0 || scenario.duration > zorv::sim::kLongestRunSeconds) std::abort();

  const std::string written = zorv::soak::ScenarioToToml(scenario);
  const zorv::sim::ScenarioLoadResult again = zorv::sim::LoadScenarioText(written, "again.toml");
  if (!again.scenario) {
    std::fprintf(stderr, "written scenario does not load: %s\n%s\n",
                 again.error->ToString().c_str(), written.c_str());
    std::abort();
  }
  if (zorv::soak::ScenarioToToml(*again.scenario) != written) {
    std::fprintf(stderr, "written scenario changes on loading:\n%s\n", written.c_str());
    std::abort();
  }
  return 0;
}
