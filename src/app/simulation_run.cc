#include "app/simulation_run.h"

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/operator_actions.h"
#include "app/state_dump.h"
#include "client/platform.h"
#include "forms/headless_front_end.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "server/robot.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv {
namespace {

bool WriteFile(const std::string& path, const std::string& what,
               const std::function<void(std::ostream&)>& write) {
  std::ofstream out(path, std::ios::binary);
  if (out) write(out);
  if (!out) {
    std::cerr << "zorv: cannot write the " << what << " to " << path << "\n";
    return false;
  }
  return true;
}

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

// What the operator would see and hear goes into the event stream.
void ReportToRecorder(HeadlessFrontEnd& front_end, sim::EventRecorder& recorder) {
  front_end.on_message_box = [&recorder](const HeadlessFrontEnd::MessageBoxShown& box) {
    recorder.MessageBox(box.title, box.text,
                        box.icon == MessageBoxIcon::kStop ? "stop" : "information");
  };
  front_end.on_sound = [&recorder](const std::string& file) { recorder.Sound(file); };
  front_end.on_note = [&recorder](const std::string& text) { recorder.Note(text); };
}

}  // namespace

int RunSimulation(const SimulationOptions& options) {
  sim::ScenarioLoadResult loaded = sim::LoadScenarioFile(options.scenario_path);
  if (loaded.error) {
    std::cerr << "zorv: bad scenario: " << loaded.error->ToString() << "\n";
    return 2;
  }
  sim::Scenario scenario = std::move(*loaded.scenario);
  if (options.seed) scenario.seed = *options.seed;

  Settings settings;
  if (options.data_dir) settings.data_dir = *options.data_dir;
  EventLoop loop(options.realtime ? ClockKind::kSystem : ClockKind::kVirtual, settings);
  sim::SimWorld world(scenario, loop, settings.private_room_link_prefix);
  if (!options.quiet) {
    world.recorder().set_on_record([](const sim::EventRecorder::Record& record) {
      std::cout << sim::EventRecorder::FormatReadable(record) << "\n" << std::flush;
    });
  }

  HeadlessFrontEnd front_end;
  ReportToRecorder(front_end, world.recorder());
  SharedFlags flags;
  Platform platform{loop, world.window_system(), world.client_library(), front_end, settings,
                    flags};
  Robot robot(platform);
  // The program starts by loading the main window; the operator's actions reach it once
  // the load step has finished.
  loop.PostTask(Duration::zero(), [&] {
    robot.Load();
    world.set_operator_handler([&](const sim::ScenarioEvent& event) {
      world.recorder().OperatorAction(ActionName(event.kind), Cp1252ToUtf8(event.target),
                                      OperatorFields(event));
      if (!DeliverOperatorAction(robot, event)) {
        world.recorder().Note("No such control or menu item: " + event.target);
      }
    });
  });

  // At the run's end everything stops, also a wait that some handler is still in.
  loop.PostTaskAt(Seconds(scenario.duration), [&] { loop.Quit(); });
  loop.RunUntil(Seconds(scenario.duration));
  world.recorder().End(robot.ended ? "exit" : "duration");
  if (options.trace) std::cout << world.window_system().DumpTree();

  bool written = true;
  if (options.events_path) {
    written &= WriteFile(*options.events_path, "event stream",
                         [&](std::ostream& out) { world.recorder().WriteJsonLines(out); });
  }
  if (options.state_path) {
    written &= WriteFile(*options.state_path, "state dump",
                         [&](std::ostream& out) { out << DumpRobotState(robot).dump(1) << "\n"; });
  }
  return written ? 0 : 1;
}

}  // namespace zorv
