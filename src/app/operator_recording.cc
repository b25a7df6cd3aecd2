#include "app/operator_recording.h"

#include <nlohmann/json.hpp>

#include "platform/text.h"

namespace zorv {
namespace {

const char* ActionName(sim::ScenarioEvent::Kind kind) {
  using Kind = sim::ScenarioEvent::Kind;
  switch (kind) {
    case Kind::kClick:
      return "click";
    case Kind::kDblClick:
      return "dblclick";
    case Kind::kPress:
      return "press";
    case Kind::kType:
      return "type";
    case Kind::kMenu:
      return "menu";
    default:
      return "other";
  }
}

// The operator event's keys besides its action and target, in UTF-8.
nlohmann::json OperatorFields(const sim::ScenarioEvent& event) {
  nlohmann::json fields = nlohmann::json::object();
  if (event.item) fields["item"] = Cp1252ToUtf8(*event.item);
  if (event.kind == sim::ScenarioEvent::Kind::kType) {
    fields["text"] = Cp1252ToUtf8(event.text);
    fields["enter"] = event.enter;
  }
  return fields;
}

}  // namespace

void RecordOperatorAction(sim::EventRecorder& recorder, const sim::ScenarioEvent& event) {
  recorder.OperatorAction(ActionName(event.kind), Cp1252ToUtf8(event.target),
                          OperatorFields(event));
}

}  // namespace zorv
