#include "windows/mail_load_prompt_input.h"

#include "client/window_actions.h"

namespace zorv {

void WireMailLoadPrompt(MailLoadPromptContext& ctx) {
  MailLoadPromptContext* c = &ctx;
  ctx.form2.Label1.on_click = [c] {
    c->flags.MailLoaded = true;
    PlaySoundFile(c->desk, "zorv2.wav");
    c->form2.form.visible = false;
  };
  ctx.form2.Panel3D1.on_click = [c] {
    c->flags.MailLoaded = true;
    c->form2.form.visible = false;
  };
}

void ShowMailLoadPrompt(MailLoadPromptContext& ctx) {
  Form& form = ctx.form2.form;
  if (!form.visible) {
    form.visible = true;
    CenterWindow(ctx.desk, form);
  }
  KeepOnTop(ctx.desk, form);
}

}  // namespace zorv
