#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/journal_link.h"
#include "app/status_options.h"
#include "forms/form.h"

namespace zorv {

class Robot;

struct GuiCommandOptions {
  std::string scenario_path;
  std::optional<std::string> data_dir;
  StatusOptions status;
  JournalOptions journal;
};

// `zorv gui`: runs the scenario's world and the robot in real time with the robot's
// windows on the desktop, and the viewer and the client's screen beside them, until the
// robot exits or the viewer is closed (the scenario's duration does not end it). Scripted
// operator actions never wait for a person. Returns the exit code: 0; 2 for a bad
// scenario; 1 when the data directory cannot be made.
int RunGuiCommand(const GuiCommandOptions& options);

// The robot's forms that have windows on the desktop: all but the hidden carrier of the
// pop-up menus.
std::vector<Form*> DesktopForms(Robot& robot);

}  // namespace zorv
