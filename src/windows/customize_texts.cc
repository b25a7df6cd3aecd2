#include "windows/customize_texts.h"

#include <string>
#include <utility>

#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/robot_texts.h"

namespace zorv {
namespace {

void BeginDragOnLeftButton(CustomizeContext& ctx, Control& area) {
  CustomizeContext* r = &ctx;
  area.on_mouse_down = [r](MouseButton button, int, int) {
    if (button == MouseButton::kLeft) r->desk.front_end.BeginDrag(r->heeh.form);
  };
  area.on_mouse_move = [r](int buttons, int, int) {
    if ((buttons & static_cast<int>(MouseButton::kLeft)) != 0) {
      r->desk.front_end.BeginDrag(r->heeh.form);
    }
  };
}

}  // namespace

// The window starts from its own defaults, not from the main window's current texts.
void LoadCustomizeWindow(CustomizeContext& ctx) {
  CustomizeWindow& heeh = ctx.heeh;
  if (!heeh.form.visible) {
    heeh.Text2.text = std::string(kDefaultClosingWords);
    heeh.Text3.text = std::string(kEmblem);
    heeh.form.visible = true;
    CenterWindow(ctx.desk, heeh.form);
    heeh.Text1.text = DefaultDisclaimer(GetScreenName(ctx.desk));
  }
  KeepOnTop(ctx.desk, heeh.form);
}

void ApplyCustomTexts(CustomizeContext& ctx) {
  CustomizeWindow& heeh = ctx.heeh;
  ctx.server.Text1.text = heeh.Text1.text;
  ctx.server.Text2.text = heeh.Text2.text;
  ctx.server.Text3.text = heeh.Text3.text;
  ctx.server.form.window_state = WindowState::kNormal;
  PlaySoundFile(ctx.desk, "zorv2.wav");
  heeh.form.visible = false;
}

void WireCustomizeWindow(CustomizeContext& ctx) {
  CustomizeContext* r = &ctx;
  CustomizeWindow& heeh = ctx.heeh;
  // Closed from the desktop: the window goes, the texts stay as they were.
  heeh.form.on_close = [r] { r->heeh.form.visible = false; };
  // " ‹›", " ‹‹", "  •", " §", " ®", " ×" without their leading blanks.
  const std::pair<Label*, const char*> choices[] = {
      {&heeh.Label4, "\x8B\x9B"}, {&heeh.Label5, "\x8B\x8B"}, {&heeh.Label6, "\x95"},
      {&heeh.Label7, "\xA7"},     {&heeh.Label8, "\xAE"},     {&heeh.Label9, "\xD7"},
  };
  for (const auto& [label, decoration] : choices) {
    label->on_click = [r, text = std::string(decoration)] { r->heeh.Text3.text = text; };
  }
  heeh.Label11.on_click = [r] { ApplyCustomTexts(*r); };
  BeginDragOnLeftButton(ctx, heeh.Label1);
  BeginDragOnLeftButton(ctx, heeh.Image2);
}

}  // namespace zorv
