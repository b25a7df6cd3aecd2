#pragma once

namespace zorv {

class Robot;

// The run state: the click on Picture13 runs StartServer when Label19 reads "Start",
// StopServer when it reads "Stop"; Picture27 runs TogglePause.
void StartServer(Robot& robot);
void StopServer(Robot& robot);
void TogglePause(Robot& robot);

}  // namespace zorv
