// Writes the scenarios `zorv soak` plays, one file per seed, so that a change meant to keep
// every run the same can be checked against them (bench/compare_streams.sh):
//   zorv_soak_scenarios FIRST COUNT DURATION DIR
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/soak/scenario_toml.h"
#include "app/soak/soak_scenario.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: zorv_soak_scenarios FIRST COUNT DURATION DIR\n";
    return 2;
  }
  const std::uint64_t first = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
  const double duration = std::strtod(argv[3], nullptr);
  const std::filesystem::path dir = argv[4];
  std::filesystem::create_directories(dir);
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    const zorv::soak::SoakPlan plan = zorv::soak::MakeSoakPlan(seed, duration);
    std::ofstream out(dir / ("seed-" + std::to_string(seed) + ".toml"), std::ios::binary);
    out << zorv::soak::ScenarioToToml(plan.scenario);
    if (!out) {
      std::cerr << "zorv_soak_scenarios: cannot write into " << dir << "\n";
      return 1;
    }
  }
  return 0;
}
