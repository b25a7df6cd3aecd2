#include "app/soak/robot_life.h"

#include "app/operator_actions.h"
#include "app/operator_recording.h"
#include "app/robot_world.h"
#include "app/soak/restart_scenario.h"
#include "platform/text.h"

namespace zorv::soak {

void JournalTap::RequestHeard(RequestKind kind, std::string_view member,
                              std::string_view argument, std::string_view refused) {
  log_.heard.push_back({std::string(RequestKindName(kind)), Cp1252ToUtf8(member),
                        Cp1252ToUtf8(argument), !refused.empty()});
  next_.RequestHeard(kind, member, argument, refused);
}

void JournalTap::RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                              std::string_view reason) {
  const std::int64_t id = journal_.RequestIdOf(kind, entry);
  next_.RequestEnded(kind, entry, end, reason);
  if (id != 0) log_.ends.emplace_back(id, std::string(RequestEndName(end)));
}

void JournalTap::RunBegun() {
  next_.RunBegun();
  log_.run_begun = true;
}

RobotLife::RobotLife(sim::SimWorld& world, const Settings& settings, LifeLog& log)
    : world_(world),
      settings_(settings),
      log_(log),
      windows_(world.window_system()),
      library_(world.client_library()),
      desktop_{world.loop(), windows_, library_, front_end_, settings_},
      robot_(desktop_),
      watchers_(world.loop(), robot_, world.recorder()) {
  ApplyRobotTable(robot_, world_.scenario().robot);
  ReportToRecorder(front_end_, world_.recorder());
}

bool RobotLife::Begin(std::ostream& err) {
  JournalOptions journal;
  journal.resume = true;
  if (watchers_.Start({}, journal, settings_.data_dir, "soak", err) != 0) return false;
  JournalLink* link = watchers_.journal_link();
  if (link == nullptr || !link->journaling() || robot_.engine_observer() == nullptr) {
    err << "the robot runs without a journal\n";
    return false;
  }
  log_.run = link->run();
  tap_.emplace(*robot_.engine_observer(), *link, log_);
  robot_.SetEngineObserver(&*tap_);
  return true;
}

void RobotLife::Deliver(const sim::ScenarioEvent& event) {
  RecordOperatorAction(world_.recorder(), event);
  if (!DeliverOperatorAction(robot_, event)) {
    world_.recorder().Note("No such control or menu item: " + event.target);
  }
}

void RobotLife::PostLoad(bool restarted) {
  EventLoop& loop = world_.loop();
  tasks_.push_back(loop.PostTask(Duration::zero(), [this, restarted, &loop] {
    robot_.Load();
    world_.set_operator_handler([this](const sim::ScenarioEvent& event) { Deliver(event); });
    if (!restarted) return;
    for (const auto& [after, target] :
         {std::pair{kGetMailAfterLoad, "Server.Picture16"}, std::pair{kStartAfterLoad, "Server.Picture13"}}) {
      tasks_.push_back(loop.PostTask(Seconds(after), [this, target = std::string(target)] {
        sim::ScenarioEvent click;
        click.kind = sim::ScenarioEvent::Kind::kClick;
        click.target = target;
        click.at = world_.loop().NowSeconds();
        Deliver(click);
      }));
    }
  }));
}

void RobotLife::Kill() {
  if (!alive_) return;
  alive_ = false;
  for (TaskId id : tasks_) world_.loop().CancelTask(id);
  world_.set_operator_handler({});
  windows_.Sever();
  library_.Sever();
  watchers_.Kill();
  robot_.SetEngineObserver(nullptr);
  front_end_.on_note = nullptr;
  front_end_.on_message_box = nullptr;
  front_end_.on_sound = nullptr;
  for (Timer* timer : {&robot_.server.Timer1, &robot_.server.Timer2, &robot_.server.Timer3,
                       &robot_.bust.Timer1}) {
    timer->set_on_timer({});
    timer->set_enabled(false);
  }
}

void RobotLife::End() {
  if (!alive_) return;
  watchers_.End("duration");
  log_.ended = true;
}

}  // namespace zorv::soak
