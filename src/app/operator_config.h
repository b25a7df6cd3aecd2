#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/operator_presets.h"
#include "sim/document_error.h"

namespace zorv {

// An operator's presets file (`--config FILE`, TOML):
//
//   resume = true                # as --resume
//   list_timing = 3              # 0 = "Send List as Asked", 1 to 5 minutes
//   mail_source = "flashmail"    # or "new"
//   notification = "chat"        # "chat", "im" or "silent"
//   [texts]
//   disclaimer = "..."           # the text that opens every mail forwarded
//   closing_words = "..."        # the words after a mail's number in the room
//   decoration = "..."           # what frames the robot's room lines
//   [robot]                      # the extras, as in a scenario
//
// Every key is optional; an unknown key or a value of the wrong kind is an error naming
// the file, the line and the key.
struct OperatorConfigResult {
  std::optional<OperatorPresets> presets;
  std::optional<sim::DocumentError> error;
};
OperatorConfigResult ReadOperatorConfig(const std::string& text, const std::string& file_name);
OperatorConfigResult LoadOperatorConfig(const std::string& path);

// Loads the file; for a bad one prints "zorv: bad config: FILE:LINE: KEY: ..." to `err`
// and returns nothing.
std::optional<OperatorPresets> LoadOperatorConfigOrReport(const std::string& path,
                                                          std::ostream& err);

}  // namespace zorv
