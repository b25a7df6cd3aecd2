#pragma once

#include "forms/headless_front_end.h"
#include "sim/event_recorder.h"
#include "sim/scenario.h"

namespace zorv {

// Records a scripted operator action (its action, target and other keys, in UTF-8) as it
// happens.
void RecordOperatorAction(sim::EventRecorder& recorder, const sim::ScenarioEvent& event);

// What the operator would see and hear (message boxes, sounds, notes) goes into the event
// stream as it happens.
void ReportToRecorder(HeadlessFrontEnd& front_end, sim::EventRecorder& recorder);

}  // namespace zorv
