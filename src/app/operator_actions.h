#pragma once

#include <optional>

#include "sim/scenario.h"

namespace zorv {

class Robot;

// Whether the event is the operator's: a click, double-click, press, typing or menu pick.
bool IsOperatorAction(const sim::ScenarioEvent& event);

// Delivers one scripted operator action to the robot's windows as a person's hand would:
// a click or press on a highlighted picture first moves the mouse over its normal picture;
// a click or double-click on a list entry selects it first; typing sets the box's text and
// "enter" presses Enter in it; a menu pick runs the item found by name or exact caption.
// Returns false when the target does not exist (nothing happens then).
bool DeliverOperatorAction(Robot& robot, const sim::ScenarioEvent& event);

// Whether every scripted operator action of the scenario aims at something the robot has:
// a control of its windows (a text box to type into, a list box for an item), or a menu
// item by its name or the caption it has before the run starts. For the first that does
// not, the problem at that event, with the nearest valid name.
std::optional<sim::ScenarioError> CheckOperatorTargets(Robot& robot, const sim::Scenario& scenario);

}  // namespace zorv
