#pragma once

namespace zorv {

class Robot;

// Wires every item of the two pop-up menus to its command.
void WireMenuCommands(Robot& robot);

}  // namespace zorv
