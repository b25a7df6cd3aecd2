#include "app/operator_config.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "sim/scenario_reader.h"

namespace zorv {
namespace {

class ConfigReader : public sim::ScenarioReader {
 public:
  using ScenarioReader::ScenarioReader;

  std::optional<OperatorPresets> Read(const toml::table& root) {
    OperatorPresets presets;
    const sim::TomlTable top{root, ""};
    if (!CheckKeys(top, {"resume", "list_timing", "mail_source", "notification", "texts",
                         "robot"}) ||
        !OptionalBool(top, "resume", &presets.resume) || !ReadSettings(top, &presets)) {
      return std::nullopt;
    }
    if (root.contains("texts")) {
      const toml::table* texts = TopTable(root, "texts");
      if (texts == nullptr || !ReadTexts({*texts, "texts"}, &presets)) return std::nullopt;
    }
    if (root.contains("robot")) {
      const toml::table* robot = TopTable(root, "robot");
      if (robot == nullptr || !ReadRobot({*robot, "robot"}, &presets.robot.emplace())) {
        return std::nullopt;
      }
    }
    return presets;
  }

 private:
  bool ReadSettings(const sim::TomlTable& t, OperatorPresets* presets) {
    if (t.Find("list_timing") != nullptr) {
      int minutes = 0;
      if (!OptionalWholeNumber(t, "list_timing", 5,
                               "a whole number from 0 (send lists as asked) to 5 minutes",
                               &minutes)) {
        return false;
      }
      presets->list_timing = minutes;
    }
    constexpr std::string_view kSources[] = {"flashmail", "new"};
    std::size_t source = 0;
    if (t.Find("mail_source") != nullptr) {
      if (!OptionalWord(t, "mail_source", kSources, &source)) return false;
      presets->mail_source = source == 0 ? PresetMailSource::kFlashMail : PresetMailSource::kNewMail;
    }
    constexpr std::string_view kModes[] = {"chat", "im", "silent"};
    std::size_t mode = 0;
    if (t.Find("notification") != nullptr) {
      if (!OptionalWord(t, "notification", kModes, &mode)) return false;
      constexpr PresetNotification kByWord[] = {PresetNotification::kChat,
                                                PresetNotification::kInstantMessage,
                                                PresetNotification::kSilent};
      presets->notification = kByWord[mode];
    }
    return true;
  }

  bool ReadTexts(const sim::TomlTable& t, OperatorPresets* presets) {
    if (!CheckKeys(t, {"disclaimer", "closing_words", "decoration"})) return false;
    const std::pair<std::string_view, std::optional<std::string>*> texts[] = {
        {"disclaimer", &presets->disclaimer},
        {"closing_words", &presets->closing_words},
        {"decoration", &presets->decoration}};
    for (const auto& [key, into] : texts) {
      if (t.Find(key) == nullptr) continue;
      if (!OptionalString(t, key, &into->emplace())) return false;
    }
    return true;
  }
};

}  // namespace

OperatorConfigResult ReadOperatorConfig(const std::string& text, const std::string& file_name) {
  OperatorConfigResult result;
  toml::table root;
  try {
    root = toml::parse(text, file_name);
  } catch (const toml::parse_error& e) {
    result.error = sim::DocumentError{file_name, sim::SourceLine(e.source()), "",
                                      fmt::format("not valid TOML: {}", e.description())};
    return result;
  }
  ConfigReader reader(file_name);
  result.presets = reader.Read(root);
  if (!result.presets) {
    result.error = reader.error().value_or(sim::DocumentError{file_name, 0, "", "cannot be read"});
  }
  return result;
}

OperatorConfigResult LoadOperatorConfig(const std::string& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = errno;
    OperatorConfigResult result;
    result.error = sim::DocumentError{
        path, 0, "",
        fmt::format("cannot be read: {}",
                    error != 0 ? std::generic_category().message(error) : "no such file")};
    return result;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return ReadOperatorConfig(text, path);
}

std::optional<OperatorPresets> LoadOperatorConfigOrReport(const std::string& path,
                                                          std::ostream& err) {
  OperatorConfigResult loaded = LoadOperatorConfig(path);
  if (loaded.error) {
    err << "zorv: bad config: " << loaded.error->ToString() << "\n";
    return std::nullopt;
  }
  return std::move(loaded.presets);
}

}  // namespace zorv
