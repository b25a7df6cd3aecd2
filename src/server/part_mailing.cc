#include "server/part_mailing.h"

#include "client/window_actions.h"
#include "server/engine.h"

namespace zorv {

SendWatch SendMailPart(Engine& engine, const ComposedMail& mail, std::string_view subject,
                       std::string_view body) {
  SetWindowText(engine.desk, mail.subject, subject);
  SetWindowText(engine.desk, mail.body, body);
  SendComposedMail(engine.desk, mail.window);
  return WaitForSendOutcome(engine, WatchDeadMail::kNo);
}

void CloseRefusedPart(Engine& engine, Hwnd subject_window) {
  Desktop& desk = engine.desk;
  const Hwnd compose = desk.windows.GetParent(subject_window);
  desk.windows.SetFocus(compose);
  SendWindowClose(desk, compose);
  engine.host.FocusChatConsole();
}

void CloseUnsentPart(Engine& engine, Hwnd subject_window) {
  SendWindowClose(engine.desk, engine.desk.windows.GetParent(subject_window));
}

}  // namespace zorv
