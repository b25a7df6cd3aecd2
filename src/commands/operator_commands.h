#pragma once

namespace zorv {

struct Engine;
class CommandHost;

// Wires every item of the two pop-up menus (the engine's MenuForm) to its command.
void WireMenuCommands(Engine& engine, CommandHost& host);

}  // namespace zorv
