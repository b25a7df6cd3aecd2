#pragma once

// The command line reaches the robot through its assembly, never past it: the layer check
// refuses the second and third includes.
#include "robot/robot.h"
#include "server/engine.h"
#include "commands/settings_commands.h"
