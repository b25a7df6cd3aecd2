// The simulated platform: window system, chat client and service, scenarios.
namespace zorv::sim {}
