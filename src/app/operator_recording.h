#pragma once

#include "sim/event_recorder.h"
#include "sim/scenario.h"

namespace zorv {

// Records a scripted operator action (its action, target and other keys, in UTF-8) as it
// happens.
void RecordOperatorAction(sim::EventRecorder& recorder, const sim::ScenarioEvent& event);

}  // namespace zorv
