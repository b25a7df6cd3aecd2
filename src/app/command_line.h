#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace zorv {

// A whole number from `low` to `high`, written in decimal; anything else ("abc", "1.5", "",
// "-1") is refused with what was expected, never clamped.
CLI::Validator WholeNumberIn(long long low, long long high);

// A finite number from `low` to `high`; "nan" and the infinities are refused.
CLI::Validator NumberIn(double low, double high);

// Gives the program and each of its commands `--version` ("zorv VERSION") and parses the
// command line. Returns the exit code when the program is to stop here: 0 after `--help`
// or `--version`, 2 after a usage error, told on the standard error as "zorv: what is
// wrong" with a hint to `--help` (an unknown command is named, and the commands listed).
// nullopt: the command line is good, go on.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv,
                                    const std::string& version);

}  // namespace zorv
