#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <vector>

#include <fmt/format.h>

namespace zorv {
namespace {

// The commands a user may name (a command in no group is hidden).
std::vector<const CLI::App*> VisibleCommands(const CLI::App& app) {
  std::vector<const CLI::App*> commands;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (!command->get_group().empty()) commands.push_back(command);
  }
  return commands;
}

std::string CommandList(const CLI::App& app) {
  std::string list;
  for (const CLI::App* command : VisibleCommands(app)) {
    if (!list.empty()) list += ", ";
    list += command->get_name();
  }
  return list;
}

// The first word that is not an option: the command, as far as the top level goes (its own
// options take no value).
const char* CommandWord(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') return argv[i];
  }
  return nullptr;
}

bool IsCommand(const CLI::App& app, const std::string& word) {
  for (const CLI::App* command : VisibleCommands(app)) {
    if (command->get_name() == word) return true;
  }
  return false;
}

// The first word that looks like an option and is none of `command`'s: CLI11 tells a
// missing argument before it, which would send the user after the wrong mistake.
std::optional<std::string> UnknownOption(const CLI::App& command, int argc,
                                         const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") break;
    if (word.size() < 2 || word[0] != '-') continue;
    const std::string name = word.substr(0, word.find('='));
    const CLI::Option* option = command.get_option_no_throw(name);
    if (option == nullptr) return name;
    // "--first -1": the word after an option that takes a value is that value.
    if (word.find('=') == std::string::npos && option->get_items_expected_max() > 0) ++i;
  }
  return std::nullopt;
}

int UsageError(const CLI::App& app, const CLI::ParseError& error, int argc,
               const char* const* argv) {
  const std::string program = app.get_name();
  const char* word = CommandWord(argc, argv);
  const CLI::App* command = word != nullptr && IsCommand(app, word)
                                ? app.get_subcommand(std::string(word))
                                : &app;
  const std::string called = command == &app ? program : program + " " + word;
  const std::optional<std::string> unknown = UnknownOption(*command, argc, argv);
  if (word != nullptr && !IsCommand(app, word)) {
    std::cerr << fmt::format("{}: unknown command \"{}\"; the commands are: {}\n", program, word,
                             CommandList(app));
    std::cerr << fmt::format("Run '{} --help' for what each does.\n", program);
  } else if (!unknown && word == nullptr && error.get_name() == "RequiredError") {
    std::cerr << fmt::format("{}: no command given; the commands are: {}\n", program,
                             CommandList(app));
    std::cerr << fmt::format("Run '{} --help' for what each does.\n", program);
  } else {
    const std::string what =
        unknown ? fmt::format("unknown option {}", *unknown) : std::string(error.what());
    std::cerr << fmt::format("{}: {}{}\n", program,
                             command == &app ? "" : std::string(word) + ": ", what);
    std::cerr << fmt::format("Run '{} --help' for its options.\n", called);
  }
  return 2;
}

void SetVersionFlags(CLI::App& app, const std::string& text) {
  app.set_version_flag("--version", text);
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    SetVersionFlags(*command, text);
  }
}

}  // namespace

CLI::Validator WholeNumberIn(long long low, long long high) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < low ||
            value > high) {
          return fmt::format("expected a whole number from {} to {}, got \"{}\"", low, high,
                             text);
        }
        return {};
      },
      fmt::format("INT in [{} - {}]", low, high));
}

CLI::Validator NumberIn(double low, double high) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) ||
            value < low || value > high) {
          return fmt::format("expected a number from {} to {}, got \"{}\"", low, high, text);
        }
        return {};
      },
      fmt::format("NUMBER in [{} - {}]", low, high));
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv,
                                    const std::string& version) {
  SetVersionFlags(app, app.get_name() + " " + version);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(app, e, argc, argv);
  }
  return std::nullopt;
}

}  // namespace zorv
