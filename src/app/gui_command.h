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
  std::optional<std::string> events_path;
  std::optional<std::string> state_path;
  std::optional<std::string> data_dir;
  std::optional<long> seed;  // overrides the scenario's
  StatusOptions status;
  JournalOptions journal;
};

// `zorv gui`: runs the scenario's world and the robot in real time with the robot's
// windows on the desktop, and the viewer and the client's screen beside them, until the
// robot exits or the viewer is closed (the scenario's duration does not end it). Scripted
// operator actions never wait for a person. Leaves the event stream, the state dump and the
// summary line as `zorv simulate` does (the run ends by "exit", or by the signal when SIGINT
// or SIGTERM ends it). Returns the exit code: 0; 2 for a bad scenario or one file named for
// both outputs; 1 when there is no display, the data directory cannot be made or an output
// cannot be written (told before the run starts, with the system's reason); 130 or 143
// after SIGINT or SIGTERM, the outputs written whole.
int RunGuiCommand(const GuiCommandOptions& options);

// The robot's forms that have windows on the desktop: all but the hidden carrier of the
// pop-up menus.
std::vector<Form*> DesktopForms(Robot& robot);

}  // namespace zorv
