#include "windows/customize_texts.h"

#include <string>
#include <utility>

#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/robot.h"
#include "windows/aux_window_handlers.h"

namespace zorv {
namespace {

void BeginDragOnLeftButton(Robot& robot, Control& area) {
  Robot* r = &robot;
  area.on_mouse_down = [r](MouseButton button, int, int) {
    if (button == MouseButton::kLeft) r->p.front_end.BeginDrag(r->heeh.form);
  };
  area.on_mouse_move = [r](int buttons, int, int) {
    if ((buttons & static_cast<int>(MouseButton::kLeft)) != 0) {
      r->p.front_end.BeginDrag(r->heeh.form);
    }
  };
}

}  // namespace

// The window starts from its own defaults, not from the main window's current texts.
void LoadCustomizeWindow(Robot& robot) {
  CustomizeWindow& heeh = robot.heeh;
  if (!heeh.form.visible) {
    heeh.Text2.text = "Has been Sent";
    heeh.Text3.text = "\x95\xA7\x95";  // •§•
    heeh.form.visible = true;
    CenterWindow(robot.p, heeh.form);
    heeh.Text1.text = " This Server is Brough to you By " + GetScreenName(robot.p) +
                      " I am not in contol of what you ask for...You ask for it..its on "
                      "you...You cant fwd this to Aol becase you Asked for it..!!!!";
  }
  KeepOnTop(robot.p, heeh.form);
}

void ApplyCustomTexts(Robot& robot) {
  CustomizeWindow& heeh = robot.heeh;
  robot.server.Text1.text = heeh.Text1.text;
  robot.server.Text2.text = heeh.Text2.text;
  robot.server.Text3.text = heeh.Text3.text;
  robot.server.form.window_state = WindowState::kNormal;
  PlaySoundFile(robot.p, "zorv2.wav");
  heeh.form.visible = false;
}

void WireCustomizeWindow(Robot& robot) {
  Robot* r = &robot;
  CustomizeWindow& heeh = robot.heeh;
  // " ‹›", " ‹‹", "  •", " §", " ®", " ×" without their leading blanks.
  const std::pair<Label*, const char*> choices[] = {
      {&heeh.Label4, "\x8B\x9B"}, {&heeh.Label5, "\x8B\x8B"}, {&heeh.Label6, "\x95"},
      {&heeh.Label7, "\xA7"},     {&heeh.Label8, "\xAE"},     {&heeh.Label9, "\xD7"},
  };
  for (const auto& [label, decoration] : choices) {
    label->on_click = [r, text = std::string(decoration)] { r->heeh.Text3.text = text; };
  }
  heeh.Label11.on_click = [r] { ApplyCustomTexts(*r); };
  BeginDragOnLeftButton(robot, heeh.Label1);
  BeginDragOnLeftButton(robot, heeh.Image2);
}

}  // namespace zorv
