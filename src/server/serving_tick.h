#pragma once

namespace zorv {

class Robot;

// Whether a section of the serving tick lets the sections after it run.
enum class TickFlow { kGoOn, kEndTick };

// Timer1: the SEND section, then the find section, then the list section.
void ServingTick(Robot& robot);
// The SEND section: forwards the requested mail at the head of List3.
TickFlow ServeSendRequest(Robot& robot);

}  // namespace zorv
