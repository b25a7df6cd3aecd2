#include "server/member_answers.h"

#include <utility>

#include "client/instant_messages.h"
#include "forms/list_box.h"
#include "server/engine.h"

namespace zorv {
namespace {

constexpr double kBusyRetrySeconds = 1.0;

void PostLook(Engine& engine, Duration delay);

void SendWaitingAnswers(Engine& engine) {
  AnswerOutbox& outbox = engine.answers;
  outbox.look = 0;
  if (engine.ended()) {
    outbox.waiting.clear();
    return;
  }
  if (FirstHeld({&engine.serving_tick, &engine.mail_list_build, &outbox.sending})) {
    PostLook(engine, Seconds(kBusyRetrySeconds));
    return;
  }
  const BusyScope::Hold sending(outbox.sending, "SendWaitingAnswers");
  while (!outbox.waiting.empty() && !engine.ended()) {
    const AnswerOutbox::Answer answer = std::move(outbox.waiting.front());
    outbox.waiting.pop_front();
    if (answer.run != engine.run || !engine.server.ServingEnabled) continue;
    const AnswerSubject& about = answer.about;
    if (about.queue != nullptr && !about.queue->Contains(about.entry)) continue;
    const std::string& decoration = engine.server.Text3.text;
    SendInstantMessage(engine.desk, answer.member, decoration + " " + answer.text, decoration);
  }
}

void PostLook(Engine& engine, Duration delay) {
  if (engine.answers.look != 0) return;
  engine.answers.look = engine.desk.loop.PostTask(delay, [&engine] { SendWaitingAnswers(engine); });
}

}  // namespace

void QueueInstantAnswer(Engine& engine, std::string member, std::string text,
                        AnswerSubject about) {
  engine.answers.waiting.push_back(
      {std::move(member), std::move(text), engine.run, std::move(about)});
  PostLook(engine, Duration::zero());
}

void CancelAnswerLook(Engine& engine) {
  if (engine.answers.look != 0) engine.desk.loop.CancelTask(engine.answers.look);
  engine.answers.look = 0;
}

}  // namespace zorv
