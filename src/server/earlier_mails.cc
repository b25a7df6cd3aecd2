#include "server/earlier_mails.h"

#include <vector>

#include "client/error_window.h"
#include "client/mail_windows.h"
#include "client/message_boxes.h"
#include "client/window_actions.h"
#include "server/engine.h"
#include "server/serving_waits.h"

namespace zorv {
namespace {

// The client's answers to a mail that nobody waits for any more. Returns how many.
int CloseLateAnswers(Desktop& desk) {
  std::vector<Hwnd> answers = FindErrorWindows(desk);
  for (const std::vector<Hwnd>& boxes : {FindDeadMailBoxes(desk), FindMailSentBoxes(desk)}) {
    answers.insert(answers.end(), boxes.begin(), boxes.end());
  }
  for (const Hwnd answer : answers) SendWindowClose(desk, answer);
  return static_cast<int>(answers.size());
}

}  // namespace

void SettleEarlierMails(Engine& engine) {
  Desktop& desk = engine.desk;
  if (FindMailsBeingWritten(desk).empty()) return;
  CloseMailsBeingWritten(desk);
  // A mail window was left: the answers up now are those of its mail, or of none.
  int late_answers = CloseLateAnswers(desk);
  const WaitResult result = ClientAnswerWait(
      engine,
      [&] {
        late_answers += CloseLateAnswers(desk);
        CloseMailsBeingWritten(desk);
        return FindMailsBeingWritten(desk).empty();
      },
      desk.settings.delivery_wait_limit);
  if (late_answers > 0) {
    desk.front_end.Note("The client answered an earlier mail after the engine had stopped waiting "
                        "for it; its answer was closed.");
  }
  if (result == WaitResult::kGaveUp) {
    desk.front_end.Note("The client is still sending an earlier mail; the next one is written "
                        "beside it.");
  }
}

}  // namespace zorv
