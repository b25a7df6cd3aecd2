#include "windows/aux_window_handlers.h"

#include "client/window_actions.h"
#include "server/robot.h"
#include "windows/chat_console_input.h"
#include "windows/customize_texts.h"
#include "windows/room_buster.h"

namespace zorv {
namespace {

void WireMailLoadPrompt(Robot& robot) {
  Robot* r = &robot;
  robot.form2.Label1.on_click = [r] {
    r->p.flags.MailLoaded = true;
    PlaySoundFile(r->p, "zorv2.wav");
    r->form2.form.visible = false;
  };
  robot.form2.Panel3D1.on_click = [r] {
    r->p.flags.MailLoaded = true;
    r->form2.form.visible = false;
  };
}

}  // namespace

void ShowMailLoadPrompt(Robot& robot) {
  Form& form = robot.form2.form;
  if (!form.visible) {
    form.visible = true;
    CenterWindow(robot.p, form);
  }
  KeepOnTop(robot.p, form);
}

void WireAuxWindows(Robot& robot) {
  WireMailLoadPrompt(robot);
  WireRoomBuster(robot);
  WireCustomizeWindow(robot);
  WireChatConsole(robot);
}

}  // namespace zorv
