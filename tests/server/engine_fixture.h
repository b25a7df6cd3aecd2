#pragma once

#include <string>
#include <vector>

#include "platform/text.h"
#include "robot/robot_fixture.h"

namespace zorv {

// The robot fixture with the steps the engine's tests share: a mail list put in place as
// Get Mail would leave it, the Start/Stop button, and the robot's lines since a mark.
class EngineTest : public RobotTest {
 protected:
  // The subjects of DefaultScenario's mailbox, then numbered fillers.
  void FillMailList(int count) {
    static const char* const kSubjects[] = {"Elvis - live 1977", "Queen - Wembley",
                                            "Doors - LA Woman", "Elvis - Hawaii", "Prince - 1999"};
    ListBox& list = robot().server.List2;
    list.Clear();
    for (int i = 0; i < count; ++i) {
      const std::string subject = i < 5 ? kSubjects[i] : "Filler " + std::to_string(i);
      list.AddItem("( " + std::to_string(i) + ") " + subject);
    }
  }

  // The operator's click on the Start/Stop button.
  void ClickStartStop() { Click("Server.Picture13"); }

  // A loaded robot with five mails, started.
  void StartServing(const std::string& toml = DefaultScenario()) {
    Start(toml);
    FillMailList(5);
    ClickStartStop();
    ASSERT_EQ(robot().server.Label19.caption, "Stop");
  }

  // Started and answering in the room, with the serving timers off so that only the intake
  // acts on the queues (a test that serves switches them on).
  void StartIntakeOnly() {
    StartServing();
    robot().server.Timer1.set_enabled(false);
    robot().server.Timer2.set_enabled(false);
    robot().menu_form.Notchat.checked = true;
    robot().menu_form.itemIM.checked = false;
  }

  // Lets the lines the robot has said so far reach the room, and counts them.
  std::size_t Mark() {
    RunFor(0.5);
    return RobotLines().size();
  }

  // The robot's lines said after the first `mark` of them, in UTF-8.
  std::vector<std::string> RobotLinesSince(std::size_t mark) const {
    std::vector<std::string> lines = RobotLines();
    lines.erase(lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())));
    return lines;
  }

  // A code page 1252 text as the event stream shows it.
  static std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

  static constexpr const char* kNbsp = "\xA0";
  // "òrmvàlè fìnàl sèrvèr"
  static constexpr const char* kServerName = "\xF2rmv\xE0l\xE8 f\xECn\xE0l s\xE8rv\xE8r";
  static constexpr const char* kEmblem = "\x95\xA7\x95";  // "•§•"
};

}  // namespace zorv
