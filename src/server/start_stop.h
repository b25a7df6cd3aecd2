#pragma once

namespace zorv {

struct Engine;

// The run state: the click on Picture13 runs StartServer when Label19 reads "Start",
// StopServer when it reads "Stop"; Picture27 runs TogglePause.
void StartServer(Engine& engine);
void StopServer(Engine& engine);
void TogglePause(Engine& engine);

}  // namespace zorv
