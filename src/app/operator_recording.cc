#include "app/operator_recording.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/text.h"

namespace zorv {
namespace {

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
  recorder.OperatorAction(std::string(sim::ActionKey(event.kind)), Cp1252ToUtf8(event.target),
                          OperatorFields(event));
}

void ReportToRecorder(HeadlessFrontEnd& front_end, sim::EventRecorder& recorder) {
  front_end.on_message_box = [&recorder](const HeadlessFrontEnd::MessageBoxShown& box) {
    recorder.MessageBox(box.title, box.text,
                        box.icon == MessageBoxIcon::kStop ? "stop" : "information");
  };
  front_end.on_sound = [&recorder](const std::string& file) { recorder.Sound(file); };
  front_end.on_note = [&recorder](const std::string& text) { recorder.Note(text); };
}

}  // namespace zorv
