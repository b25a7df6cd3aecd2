#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/mail_preferences.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "robot/robot_fixture.h"
#include "server/mail_list_builder.h"
#include "server/serving_tick.h"

namespace zorv {

// The robot with the settings its main window's load step leaves (FlashMail, Notify Chat,
// lists every minute), the client's mail options set and serving enabled, without the
// load step's announcement. Tests fill the queues and call the serving sections directly.
class ServingTest : public RobotTest {
 protected:
  static std::string Scenario(const std::string& extra = {}, int generation = 3) {
    return DefaultScenario(generation) + extra;
  }
  // A signed-on client in a room with Alice and Bob and the given mails.
  static std::string ScenarioWithMails(const std::vector<std::string>& subjects,
                                       const std::string& extra = {}, const char* box = "flashmail",
                                       const char* latency = "0.05") {
    std::string toml =
        std::string("[client]\ngeneration = 3\nscreen_name = \"ZorvBot\"\nlatency = ") + latency +
        "\n[[member]]\nname = \"Alice\"\n[[member]]\nname = \"Bob\"\n";
    for (const std::string& subject : subjects) {
      toml += "[[mail]]\nsubject = \"" + subject + "\"\nbox = \"" + box + "\"\n";
    }
    return toml + extra;
  }

  // kClientDefaults: the client keeps its own mail options (it keeps a sent mail open and
  // confirms it in a box), as when the load step could not set them.
  enum class MailOptions { kRobots, kClientDefaults };
  void StartServing(const std::string& toml, bool build = true,
                    MailOptions options = MailOptions::kRobots) {
    Start(toml, /*load=*/false);
    if (options == MailOptions::kRobots) {
      ASSERT_TRUE(SetMailPreferences(desk()));
    }
    MenuForm& menu = robot().menu_form;
    menu.itemFlashMail.checked = true;
    menu.Notchat.checked = true;
    menu.min1.checked = true;
    robot().server.Text1.text = " Disclaimer";
    robot().server.Label25.caption = "1";
    robot().server.ServingEnabled = true;
    if (build) {
      BuildMailList(engine());
      ASSERT_GT(robot().server.List2.ListCount(), 0);
    }
  }

  void UseNewMail() {
    robot().menu_form.itemFlashMail.checked = false;
    robot().menu_form.itemNewMail.checked = true;
  }

  void Tick() {
    ServingTick(engine());
    RunFor(1);  // the client's last reactions
  }
  void QueueSend(const std::string& name, const std::string& argument) {
    robot().server.List3.AddItem(name + " - SEND " + argument);
  }

  Hwnd ClientChild(std::string_view title) {
    return findchildbytitle(desk().windows, FindClientFrame(desk()), title);
  }
  Hwnd MessageBoxUp() { return desk().windows.FindWindow("#32770", "America Online"); }

  std::string ReadFile(const std::string& name) {
    std::ifstream in(robot().DataFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(robot().DataFile(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  static std::vector<std::string> Utf8(const std::vector<std::string>& cp1252) {
    std::vector<std::string> out;
    for (const std::string& s : cp1252) out.push_back(Cp1252ToUtf8(s));
    return out;
  }
  std::vector<std::string> List(const ListBox& list) { return Utf8(list.items()); }
};

}  // namespace zorv
