#include "server/part_mailing.h"

#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/engine.h"

namespace zorv {

SendWatch SendMailPart(Engine& engine, const ComposedMail& mail, std::string_view subject,
                       std::string_view body) {
  SetWindowText(engine.desk, mail.subject, subject);
  SetWindowText(engine.desk, mail.body, body);
  const ClientSession session = CurrentClientSession(engine.desk);
  SendComposedMail(engine.desk, mail.window);
  return WaitForSendOutcome(engine, mail.window, session, WatchDeadMail::kNo);
}

void CloseRefusedPart(Engine& engine, Hwnd compose) {
  Desktop& desk = engine.desk;
  desk.windows.SetFocus(compose);
  SendWindowClose(desk, compose);
  engine.host.FocusChatConsole();
}

void CloseUnsentPart(Engine& engine, Hwnd compose) { SendWindowClose(engine.desk, compose); }

}  // namespace zorv
