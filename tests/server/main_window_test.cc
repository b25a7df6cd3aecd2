#include "server/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"

namespace zorv {
namespace {

using MainWindowTest = EngineTest;

enum Button { kGetMail, kSettings, kStart, kPauseMenu };

struct ButtonPictures {
  Picture* normal;
  Picture* highlighted;
};

ButtonPictures PicturesOf(ServerWindow& s, Button button) {
  switch (button) {
    case kGetMail:
      return {&s.Picture1, &s.Picture16};
    case kSettings:
      return {&s.Picture2, &s.Picture3};
    case kStart:
      return {&s.Picture4, &s.Picture13};
    case kPauseMenu:
      break;
  }
  return {&s.Picture5, &s.Picture19};
}

bool Highlighted(ServerWindow& s, Button button) {
  const ButtonPictures pictures = PicturesOf(s, button);
  EXPECT_NE(pictures.normal->visible, pictures.highlighted->visible) << button;
  return pictures.highlighted->visible;
}

void MoveOver(Control& control) { control.on_mouse_move(0, 0, 0); }

TEST_F(MainWindowTest, LoadStepSetsTheDefaults) {
  Start(DefaultScenario());
  Robot& r = robot();
  MenuForm& menu = r.menu_form;
  EXPECT_TRUE(r.loaded());
  EXPECT_TRUE(menu.itemFlashMail.checked);
  EXPECT_FALSE(menu.itemNewMail.checked);
  EXPECT_TRUE(menu.Notchat.checked);
  EXPECT_FALSE(menu.itemIM.checked);
  for (MenuItem* timing : menu.timing_items) {
    EXPECT_EQ(timing->checked, timing == &menu.min1) << timing->name();
  }
  EXPECT_FALSE(menu.gdhdfhdfh.enabled);
  EXPECT_EQ(r.server.Label25.caption, "1");
  EXPECT_FALSE(r.server.Label21.visible);
  EXPECT_EQ(r.server.Label8.caption, "Click name to ignore");
  EXPECT_FALSE(r.form3.form.visible);
  for (Button button : {kGetMail, kSettings, kStart, kPauseMenu}) {
    EXPECT_FALSE(Highlighted(r.server, button)) << button;
  }
  EXPECT_TRUE(r.server.form.visible);
  EXPECT_TRUE(r.server.form.topmost);
  EXPECT_EQ(r.server.List6.items(), (std::vector<std::string>{"Alice", "Bob"}));
  EXPECT_EQ(r.server.Text1.text,
            " This Server is Brough to you By ZorvBot I am not in contol of what you ask "
            "for...You ask for it..its on you...You cant fwd this to Aol becase you Asked for "
            "it..!!!!");
  EXPECT_EQ(front_end_.sounds(), (std::vector<std::string>{"zorv.wav"}));
  EXPECT_EQ(r.form3.form.left, 3405 + 4050);
  EXPECT_EQ(r.form3.form.top, 1830);
  EXPECT_TRUE(front_end_.notes().empty());
  RunFor(0.5);
  EXPECT_EQ(RobotLines().size(), 2u);
}

TEST_F(MainWindowTest, LoadWithoutClientGoesOnWhenThePreferencesNeverOpen) {
  Start("[run]\nseed = 1\n");
  EXPECT_TRUE(robot().loaded());
  EXPECT_FALSE(front_end_.notes().empty());
  EXPECT_TRUE(robot().server.List6.items().empty());
  EXPECT_NE(robot().server.Text1.text.find("By Not Online I am"), std::string::npos);
  EXPECT_TRUE(robot().menu_form.min1.checked);
  EXPECT_EQ(front_end_.sounds(), (std::vector<std::string>{"zorv.wav"}));
}

TEST_F(MainWindowTest, NormalPictureHighlightsItsButton) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  for (Button button : {kGetMail, kSettings, kStart, kPauseMenu}) {
    MoveOver(*PicturesOf(s, button).normal);
    EXPECT_TRUE(Highlighted(s, button)) << button;
  }
}

TEST_F(MainWindowTest, SurroundingAreasSetButtonsBack) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  struct Case {
    const char* area;
    bool mouse_down;  // a press instead of a move
    std::vector<Button> set_back;
  };
  const Case cases[] = {
      {"Image4", false, {kGetMail, kSettings, kStart, kPauseMenu}},
      {"Label15", false, {kGetMail, kSettings}},
      {"Label3", false, {kSettings}},
      {"Label19", false, {kStart, kPauseMenu}},
      {"List6", false, {kStart, kPauseMenu}},
      {"List7", true, {kGetMail, kSettings}},
      {"Image3", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    for (Button button : {kGetMail, kSettings, kStart, kPauseMenu}) {
      MoveOver(*PicturesOf(s, button).normal);
    }
    Control& area = *s.form.FindControl(c.area);
    if (c.mouse_down) {
      area.on_mouse_down(MouseButton::kRight, 0, 0);
    } else {
      MoveOver(area);
    }
    for (Button button : {kGetMail, kSettings, kStart, kPauseMenu}) {
      const bool set_back =
          std::find(c.set_back.begin(), c.set_back.end(), button) != c.set_back.end();
      EXPECT_EQ(Highlighted(s, button), !set_back) << button;
    }
  }
}

TEST_F(MainWindowTest, StatusWindowDocksAgainAfterADrag) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  s.Image4.on_mouse_down(MouseButton::kLeft, 0, 0);
  EXPECT_EQ(front_end_.drags(), (std::vector<std::string>{"Server"}));
  s.form.left = 600;  // where the drag left the window
  s.form.top = 2400;
  EXPECT_EQ(robot().form3.form.left, 3405 + 4050);

  MoveOver(s.Image4);
  EXPECT_EQ(robot().form3.form.left, 600 + 4050);
  EXPECT_EQ(robot().form3.form.top, 2400);

  for (const char* area : {"Image3", "Label6", "Label7"}) {
    s.form.left += 15;
    MoveOver(*s.form.FindControl(area));
    EXPECT_EQ(robot().form3.form.left, s.form.left + 4050) << area;
  }
}

TEST_F(MainWindowTest, OnlyALeftPressOnADragAreaDrags) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  for (const char* area :
       {"Image3", "Image4", "Label6", "Label7", "Label17", "Label18", "Label21", "Label23"}) {
    s.form.FindControl(area)->on_mouse_down(MouseButton::kRight, 0, 0);
  }
  EXPECT_TRUE(front_end_.drags().empty());
  for (const char* area :
       {"Image3", "Image4", "Label6", "Label7", "Label17", "Label18", "Label21", "Label23"}) {
    s.form.FindControl(area)->on_mouse_down(MouseButton::kLeft, 0, 0);
  }
  EXPECT_EQ(front_end_.drags().size(), 8u);
}

TEST_F(MainWindowTest, MenuButtonsPopUpTheirMenusOnALeftPress) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  std::vector<std::size_t> menus_open_at_sound;
  front_end_.on_sound = [&](const std::string&) {
    menus_open_at_sound.push_back(front_end_.popup_menus().size());
  };
  MoveOver(s.Picture2);
  MoveOver(s.Picture5);
  s.Picture3.on_mouse_down(MouseButton::kRight, 0, 0);
  s.Picture19.on_mouse_down(MouseButton::kRight, 0, 0);
  EXPECT_TRUE(front_end_.popup_menus().empty());
  EXPECT_TRUE(menus_open_at_sound.empty());

  Operate(sim::ScenarioEvent::Kind::kPress, "Server.Picture3");
  Operate(sim::ScenarioEvent::Kind::kPress, "Server.Picture19");
  EXPECT_EQ(front_end_.popup_menus(),
            (std::vector<std::string>{"Server.menuMail", "Server.mnupause"}));
  // The Settings sound comes before its menu, the pause menu's after it.
  EXPECT_EQ(menus_open_at_sound, (std::vector<std::size_t>{0, 2}));
}

TEST_F(MainWindowTest, MemberListHintAndReload) {
  Start(DefaultScenario());
  ServerWindow& s = robot().server;
  MoveOver(s.Label21);
  EXPECT_EQ(s.Label8.caption, "   Click name to ignore");
  MoveOver(s.Label8);
  EXPECT_EQ(s.Label8.caption, "Click me to add room");

  s.Label8.caption = "Click name to ignore";
  s.List6.Clear();
  Click("Server.Label8");
  EXPECT_EQ(s.Label8.caption, "Click me to add room");
  EXPECT_EQ(s.List6.items(), (std::vector<std::string>{"Alice", "Bob"}));
}

TEST_F(MainWindowTest, GetMailButtonBuildsTheMailList) {
  Start(DefaultScenario());
  Click("Server.Picture1");  // the normal picture does nothing
  EXPECT_EQ(robot().server.List2.ListCount(), 0);
  Click("Server.Picture16");
  EXPECT_EQ(robot().server.List2.ListCount(), 5);
  EXPECT_EQ(robot().server.List2.List(4), "( 4) Prince - 1999");
}

TEST_F(MainWindowTest, StartButtonFollowsItsCaption) {
  Start(DefaultScenario());
  FillMailList(5);
  robot().server.Label19.caption = "Busy";
  ClickStartStop();
  EXPECT_FALSE(robot().server.ServingEnabled);
  EXPECT_TRUE(front_end_.sounds().size() == 1u);  // no start was tried
  robot().server.Label19.caption = "Start";
  ClickStartStop();
  EXPECT_TRUE(robot().server.ServingEnabled);
}

}  // namespace
}  // namespace zorv
