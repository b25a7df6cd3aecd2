// The manual page against the program: every command, option, default, scenario key and
// bundled scenario the program takes is in the manual, and the manual names nothing the
// program does not take. The program's side comes from the program itself: its --help and
// the scenario reader's table of keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/scenario.h"
#include "support/scratch_dir.h"
#include "support/zorv_command.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// The manual's lines, with roff's escapes for "-" and "\" taken out.
std::vector<std::string> ManualLines() {
  std::string text = test::ReadWhole(fs::path(ZORV_SOURCE_DIR) / "docs" / "zorv.1");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\e)"), "\\");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the section `.SH name`.
std::vector<std::string> Section(const std::string& name) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : ManualLines()) {
    if (line.rfind(".SH ", 0) == 0) inside = line == ".SH " + name;
    else if (inside) section.push_back(line);
  }
  return section;
}

// The first word of a bold heading line (".B word", ".BI word", ".BR word ...").
std::string Heading(const std::string& line) {
  static const std::regex kBold(R"(^\.B[IR]?\s+"?([^\s"]+))");
  std::smatch match;
  return std::regex_search(line, match, kBold) ? match[1].str() : "";
}

// Every "--option" named in `lines`.
Names OptionsIn(const std::vector<std::string>& lines) {
  static const std::regex kOption(R"(--[a-z][a-z0-9-]*)");
  Names found;
  for (const std::string& line : lines) {
    for (std::sregex_iterator it(line.begin(), line.end(), kOption), end; it != end; ++it) {
      found.insert(it->str());
    }
  }
  return found;
}

struct HelpOption {
  std::string name;
  std::string default_value;  // "" when the help shows none
};

// What `zorv [command] --help` lists under `heading` ("Subcommands:", "Options:").
std::vector<std::string> HelpEntries(const std::string& help, const std::string& heading) {
  std::vector<std::string> entries;
  std::istringstream in(help);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != ' ') {
      inside = line == heading;
    } else if (inside && line.size() > 2 && line[2] != ' ') {
      entries.push_back(line.substr(2));
    }
  }
  return entries;
}

class ManualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::EmptyScratchDir("zorv-manual-");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Help(const std::string& command) {
    const test::CommandResult run = test::RunZorv(command + " --help", dir_);
    EXPECT_EQ(run.exit_code, 0) << command;
    return run.out;
  }
  Names Commands() {
    Names names;
    for (const std::string& entry : HelpEntries(Help(""), "Subcommands:")) {
      names.insert(entry.substr(0, entry.find(' ')));
    }
    return names;
  }
  std::vector<HelpOption> OptionsOf(const std::string& command) {
    // "--duration FLOAT:NUMBER in [300 - 86400]=3600", then its description after a gap.
    static const std::regex kEntry(R"(^(?:-\w,)?(--[a-z0-9-]+)(.*?)(?:  |$))");
    static const std::regex kDefault(R"(=(\S+)$)");
    std::vector<HelpOption> options;
    for (const std::string& entry : HelpEntries(Help(command), "Options:")) {
      std::smatch match;
      if (!std::regex_search(entry, match, kEntry)) continue;
      const std::string type = match[2].str();
      std::smatch default_value;
      std::regex_search(type, default_value, kDefault);
      options.push_back({match[1].str(), default_value.empty() ? "" : default_value[1].str()});
    }
    return options;
  }

  fs::path dir_;
};

TEST_F(ManualTest, CommandsAreTheProgramsCommands) {
  Names described;
  const std::vector<std::string> section = Section("COMMANDS");
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    if (section[i] == ".TP") described.insert(Heading(section[i + 1]));
  }
  EXPECT_EQ(described, Commands());
}

// Each command's synopsis names exactly the options the command takes (besides --help and
// --version, which every command takes and the synopsis says once).
TEST_F(ManualTest, SynopsisOfEachCommandNamesItsOptions) {
  std::map<std::string, std::vector<std::string>> synopses;
  std::optional<std::string> command;  // whose synopsis the line is in
  for (const std::string& line : Section("SYNOPSIS")) {
    if (line.rfind(".B zorv", 0) == 0) {
      command = line.size() > 8 ? line.substr(8) : "";
      synopses[*command];
    } else if (line == ".br" || line == ".PP") {
      command.reset();
    } else if (command) {
      synopses[*command].push_back(line);
    }
  }
  Names commands = Commands();
  commands.insert("");
  for (const std::string& name : commands) {
    SCOPED_TRACE("zorv " + name);
    ASSERT_TRUE(synopses.count(name)) << "no synopsis";
    Names taken;
    for (const HelpOption& option : OptionsOf(name)) {
      if (option.name != "--help" && option.name != "--version") taken.insert(option.name);
    }
    Names written = OptionsIn(synopses[name]);
    written.erase("--help");
    written.erase("--version");
    EXPECT_EQ(written, taken);
  }
  EXPECT_EQ(synopses.size(), commands.size()) << "a synopsis of a command the program lacks";
}

// Every option has its own entry under OPTIONS, and the entry tells the default the
// program shows.
TEST_F(ManualTest, EveryOptionIsDescribedWithItsDefault) {
  const std::vector<std::string> section = Section("OPTIONS");
  std::map<std::string, std::string> entries;  // option -> its paragraph
  std::string current;
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (section[i] == ".TP" && i + 1 < section.size()) {
      current = Heading(section[i + 1]);
      entries[current];
    } else if (section[i] == ".PP") {
      current.clear();
    } else if (!current.empty()) {
      entries[current] += section[i] + "\n";
    }
  }
  for (const std::string& command : Commands()) {
    for (const HelpOption& option : OptionsOf(command)) {
      if (option.name == "--help" || option.name == "--version") continue;
      SCOPED_TRACE("zorv " + command + " " + option.name);
      ASSERT_TRUE(entries.count(option.name)) << "no entry";
      if (!option.default_value.empty()) {
        EXPECT_THAT(entries[option.name], ::testing::HasSubstr("default " + option.default_value));
      }
    }
  }
  const std::string all = test::ReadWhole(fs::path(ZORV_SOURCE_DIR) / "docs" / "zorv.1");
  EXPECT_THAT(all, ::testing::HasSubstr("\\-\\-help"));
  EXPECT_THAT(all, ::testing::HasSubstr("\\-\\-version"));
}

// Under SCENARIO FILE each table is a subsection, each key an entry of it: the same tables
// and keys as the reader's.
TEST_F(ManualTest, ScenarioKeysAreTheReadersKeys) {
  std::map<std::string, Names> written;
  std::string table;
  const std::vector<std::string> section = Section("SCENARIO FILE");
  for (std::size_t i = 0; i < section.size(); ++i) {
    if (section[i].rfind(".SS ", 0) == 0) {
      table = section[i].substr(4);
      table.erase(0, table.find_first_not_of('['));
      table.erase(table.find(']'));
      written[""].insert(table);
      written[table];
    } else if (section[i] == ".TP" && i + 1 < section.size() && !table.empty()) {
      written[table].insert(Heading(section[i + 1]));
    }
  }
  std::map<std::string, Names> read;
  for (const sim::ScenarioTableKeys& entry : sim::ScenarioKeys()) {
    Names& keys = read[std::string(entry.table)];
    for (std::string_view key : entry.keys) keys.insert(std::string(key));
  }
  EXPECT_EQ(written, read);
}

TEST_F(ManualTest, FilesNameEveryBundledScenario) {
  Names written;
  for (const std::string& line : Section("FILES")) {
    if (line.rfind(".I ", 0) == 0 && line.size() > 8 && line.substr(line.size() - 5) == ".toml") {
      written.insert(line.substr(3));
    }
  }
  Names bundled;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(ZORV_SOURCE_DIR) / "scenarios")) {
    if (entry.path().extension() == ".toml") bundled.insert(entry.path().filename().string());
  }
  EXPECT_EQ(written, bundled);
}

}  // namespace
}  // namespace zorv
