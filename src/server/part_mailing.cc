#include "server/part_mailing.h"

#include <algorithm>
#include <functional>
#include <string>

#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/engine.h"

namespace zorv {

SendWatch SendMailPart(Engine& engine, const ComposedMail& mail, std::string_view subject,
                       std::string_view body) {
  SetWindowText(engine.desk, mail.subject, subject);
  SetWindowText(engine.desk, mail.body, body);
  const SendClick click = BeforeSendClick(engine.desk, mail.window);
  SendComposedMail(engine.desk, mail.window);
  return WaitForSendOutcome(engine, click, WatchDeadMail::kNo);
}

void CloseRefusedPart(Engine& engine, Hwnd compose) {
  Desktop& desk = engine.desk;
  desk.windows.SetFocus(compose);
  SendWindowClose(desk, compose);
  engine.host.FocusChatConsole();
}

std::size_t SentPartsHash(std::string_view text, std::int64_t position) {
  const std::size_t sent = static_cast<std::size_t>(std::max<std::int64_t>(position - 1, 0));
  return std::hash<std::string_view>{}(text.substr(0, std::min(sent, text.size()))) ^ sent;
}

void NoteStillSending(Engine& engine, std::string_view what) {
  engine.desk.front_end.Note("The client was still sending " + std::string(what) +
                             " when the wait for it ran out; it is left to finish.");
}

}  // namespace zorv
