#pragma once

#include <nlohmann/json.hpp>

namespace zorv {

class Robot;

// The robot's state at the end of a run: every list, label, text and menu item of its
// windows under the window's name, with the server's flags and timers, and the shared
// flags. Texts are UTF-8.
nlohmann::json DumpRobotState(Robot& robot);

}  // namespace zorv
