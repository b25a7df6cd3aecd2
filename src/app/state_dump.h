#pragma once

#include <ostream>

namespace zorv {

class Robot;

// Writes the robot's state at the end of a run as one JSON object: every list, label,
// text and menu item of its windows under the window's name, with the server's flags and
// timers, and the shared flags. Texts are UTF-8; keys are in byte order and nested one
// blank deeper per level. The lists are written entry by entry, so a mailbox of a
// hundred thousand mails needs no copy of itself in memory.
void WriteRobotState(Robot& robot, std::ostream& out);

}  // namespace zorv
