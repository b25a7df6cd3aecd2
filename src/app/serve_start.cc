#include "app/serve_start.h"

#include <string>

#include "app/operator_actions.h"
#include "app/operator_recording.h"
#include "client/mailbox.h"
#include "client/window_locator.h"
#include "robot/robot.h"

namespace zorv {
namespace {

constexpr Duration kLookEvery = Seconds(1);
constexpr Duration kPromptLookEvery = Seconds(0.5);

}  // namespace

ServeStart::ServeStart(EventLoop& loop, Robot& robot, sim::EventRecorder& recorder,
                       Serving serving)
    : loop_(loop), robot_(robot), recorder_(recorder), serving_(serving) {}

ServeStart::~ServeStart() {
  loop_.CancelTask(next_look_);
  loop_.CancelTask(prompt_look_);
}

void ServeStart::Begin() { Look(); }

void ServeStart::Look() {
  next_look_ = 0;
  if (robot_.ended()) return;
  if (!IsSignedOn(robot_.desk)) {
    if (!told_waiting_) {
      recorder_.Note("No chat client is signed on yet: waiting for one.");
      told_waiting_ = true;
    }
    next_look_ = loop_.PostTask(kLookEvery, [this] { Look(); });
    return;
  }
  recorder_.Note("Serving the chat client signed on as " + GetScreenName(robot_.desk) + ".");
  if (serving_ == Serving::kStart) StartServing();
}

void ServeStart::StartServing() {
  if (robot_.menu_form.CheckedMailSource() == MailSource::kNewMail) {
    prompt_look_ = loop_.PostTask(kPromptLookEvery, [this] { AnswerMailPrompt(); });
  }
  // Get Mail returns once the list is built (its waits pump the loop meanwhile).
  Press("Server.Picture16");
  loop_.CancelTask(prompt_look_);
  prompt_look_ = 0;
  if (robot_.ended() || loop_.quitting()) return;
  Press("Server.Picture13");
}

void ServeStart::AnswerMailPrompt() {
  prompt_look_ = 0;
  const Hwnd mailbox = FindMailbox(robot_.desk, MailSource::kNewMail);
  const int count =
      mailbox == kNoWindow ? -1 : MailCount(robot_.desk, FindMailList(robot_.desk, mailbox));
  // Fully loaded: the mailbox shows as many mails as half a second before.
  if (robot_.form2.form.visible && count >= 0 && count == mails_seen_) {
    Press("Form2.Label1");
    return;
  }
  mails_seen_ = count;
  prompt_look_ = loop_.PostTask(kPromptLookEvery, [this] { AnswerMailPrompt(); });
}

void ServeStart::Press(const char* target) {
  sim::ScenarioEvent click;
  click.at = loop_.NowSeconds();
  click.kind = sim::ScenarioEvent::Kind::kClick;
  click.target = target;
  RecordOperatorAction(recorder_, click);
  DeliverOperatorAction(robot_, click);
}

}  // namespace zorv
