#pragma once

#include <optional>
#include <string>

#include "sim/scenario.h"

namespace zorv {

class Robot;

// How served requests are told: in the room ("Notify Chat"), by instant message ("IM"),
// or not at all (neither checked).
enum class PresetNotification { kChat, kInstantMessage, kSilent };
enum class PresetMailSource { kFlashMail, kNewMail };

// What an operator sets by hand after the program starts, kept in a file (`--config`):
// each one left out stays as the load step sets it. Texts are code page 1252.
struct OperatorPresets {
  std::optional<sim::ScenarioRobot> robot;  // the extras, as a scenario's [robot] table
  std::optional<int> list_timing;           // 0 = "Send List as Asked", 1 to 5 minutes
  std::optional<PresetMailSource> mail_source;
  std::optional<PresetNotification> notification;
  std::optional<std::string> disclaimer;     // the main window's Text1
  std::optional<std::string> closing_words;  // its Text2
  std::optional<std::string> decoration;     // its Text3
  bool resume = false;  // as --resume
};

// Sets the presets once the main window's load step has finished, as the operator would:
// the extras through their table, the settings by clicking their menu items (so that the
// countdown and the check marks move together), the texts as the customize window's "X"
// writes them.
void ApplyOperatorPresets(Robot& robot, const OperatorPresets& presets);

}  // namespace zorv
