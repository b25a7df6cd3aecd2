#pragma once

#include "sim/scenario.h"

namespace zorv {

class Robot;

// Delivers one scripted operator action to the robot's windows as a person's hand would:
// a click or press on a highlighted picture first moves the mouse over its normal picture;
// a click or double-click on a list entry selects it first; typing sets the box's text and
// "enter" presses Enter in it; a menu pick runs the item found by name or exact caption.
// Returns false when the target does not exist (nothing happens then).
bool DeliverOperatorAction(Robot& robot, const sim::ScenarioEvent& event);

}  // namespace zorv
