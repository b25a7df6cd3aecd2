#include "sim/client/frame_window.h"

namespace zorv::sim {

bool FrameWindow::Build() {
  if (!CreateSelf("AOL Frame25", "America Online", kNoWindow)) return false;
  WindowDescription mdi;
  mdi.class_name = "MDIClient";
  mdi.parent = hwnd();
  mdi.default_text = true;
  mdi.proc = [host = &ctx_.host](Hwnd window, Msg message, WParam wparam,
                                 LParam lparam) -> LResult {
    if (message == kWmClose) return 0;  // it goes with the frame
    return host->DefWindowProc(window, message, wparam, lparam);
  };
  mdi_ = ctx_.host.CreateWindow(mdi);
  menus_ = BuildClientMenus(ctx_.host, ctx_.generation, favorites_);
  ctx_.host.SetMenu(hwnd(), menus_.bar);
  return mdi_ != kNoWindow;
}

bool FrameWindow::OnClose() {
  ctx_.shell.Quit();
  return false;
}

LResult FrameWindow::OnMessage(Msg message, WParam wparam, LParam lparam) {
  if (message == kWmCommand) {
    ctx_.shell.RunCommand(static_cast<unsigned>(wparam & 0xFFFF));
    return 0;
  }
  return ClientWindow::OnMessage(message, wparam, lparam);
}

}  // namespace zorv::sim
