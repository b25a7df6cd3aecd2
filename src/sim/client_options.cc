#include "sim/client_options.h"

#include <utility>

namespace zorv::sim {

ClientOptions ClientOptionsFor(const Scenario& scenario, std::string private_room_link_prefix) {
  ClientOptions options;
  options.seed = static_cast<std::uint64_t>(scenario.seed);
  options.private_room_link_prefix = std::move(private_room_link_prefix);
  if (scenario.client) {
    options.generation = scenario.client->generation;
    options.latency_min = scenario.client->latency_min;
    options.latency_max = scenario.client->latency_max;
    options.spike_chance = scenario.client->spike_chance;
    options.spike_latency = scenario.client->spike_latency;
    options.never_opens = scenario.client->never_opens;
  }
  return options;
}

}  // namespace zorv::sim
