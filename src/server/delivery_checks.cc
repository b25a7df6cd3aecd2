#include "server/delivery_checks.h"
#include "server/engine_observer.h"

#include <algorithm>

#include "client/chat_room.h"
#include "client/error_window.h"
#include "client/mail_windows.h"
#include "client/message_boxes.h"
#include "client/tree_look.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "platform/text.h"
#include "server/engine.h"
#include "server/queue_entries.h"
#include "server/server_state.h"
#include "server/serving_waits.h"

namespace zorv {
namespace {

// A dead mail leaves its forward window and its mail window open; left there, the next
// request's searches for them would find these first.
void CloseDeadMailWindows(Desktop& desk) {
  SendWindowClose(desk, FindAnyMailBeingWritten(desk));
  SendWindowClose(desk, FindAnyOpenMail(desk));
}

}  // namespace

bool SendClick::IsEarlier(Hwnd answer) const {
  return std::find(earlier_answers.begin(), earlier_answers.end(), answer) != earlier_answers.end();
}

namespace {

constexpr double kTakenLookSeconds = 0.1;

// The first of `answers` that came after `click`.
Hwnd FirstAfter(const SendClick& click, const std::vector<Hwnd>& answers) {
  for (const Hwnd answer : answers) {
    if (!click.IsEarlier(answer)) return answer;
  }
  return kNoWindow;
}

// Whether the box confirming the mail of `click` is up. It stays when the client signs off,
// the mail's window does not.
bool Confirmed(Desktop& desk, const SendClick& click) {
  return FirstAfter(click, FindMailSentBoxes(desk)) != kNoWindow;
}

// `click` is a copy without the watch, which holds only itself weakly.
void LookWhetherTaken(Desktop& desk, const SendClick& click, std::weak_ptr<TakenWatch> watch) {
  desk.loop.PostTask(Seconds(kTakenLookSeconds), [&desk, click, watch] {
    const std::shared_ptr<TakenWatch> state = watch.lock();
    if (!state || state->ended) return;
    // A refusal is no taking, though the robot's own close may take its window away.
    if (FirstAfter(click, FindErrorWindows(desk)) != kNoWindow ||
        FirstAfter(click, FindDeadMailBoxes(desk)) != kNoWindow) {
      return;
    }
    if (Confirmed(desk, click)) {
      state->seen = true;
    } else if (!desk.windows.IsWindow(click.window)) {
      state->seen = true;
      state->with_client = !IsSameClientSession(desk, click.session);
    } else {
      LookWhetherTaken(desk, click, watch);
    }
  });
}

}  // namespace

SendClick BeforeSendClick(Desktop& desk, Hwnd window) {
  SendClick click{window, CurrentClientSession(desk), FindErrorWindows(desk), nullptr};
  const std::vector<Hwnd> boxes = ClientMessageBoxes(desk);
  click.earlier_answers.insert(click.earlier_answers.end(), boxes.begin(), boxes.end());
  if (window != kNoWindow) {
    const SendClick looked_at = click;
    click.taken_watch = std::make_shared<TakenWatch>();
    LookWhetherTaken(desk, looked_at, click.taken_watch);
  }
  return click;
}

namespace {

// A mail the client took and kept open (its option to close sent mail is not set): the
// boxes confirming it are pressed and its window closed, as a person would.
void CloseTakenMail(Desktop& desk, const SendClick& click) {
  for (const Hwnd box : FindMailSentBoxes(desk)) {
    if (click.IsEarlier(box)) continue;
    ClickButton(desk, FindMessageBoxOk(desk, box));
    if (desk.windows.IsWindow(box)) SendWindowClose(desk, box);
  }
  if (desk.windows.IsWindow(click.window)) SendWindowClose(desk, click.window);
}

}  // namespace

bool CheckDeadMail(Engine& engine, std::string_view name, const DeadMailCheck& check,
                   const SendClick& click) {
  Desktop& desk = engine.desk;
  if (ClientMessageBoxes(desk).empty()) return false;
  if (check.pause_before_read > 0) Pause(desk, check.pause_before_read);
  // A dead-mail box that was up before the Send click answers an earlier mail.
  const Hwnd box = FirstAfter(click, FindDeadMailBoxes(desk));
  if (box == kNoWindow) return false;
  const Hwnd ok = FindMessageBoxOk(desk, box);
  Pause(desk, check.pause_before_ok);
  ClickButton(desk, ok);
  if (check.close_box == CloseBox::kYes) SendWindowClose(desk, box);
  CloseDeadMailWindows(desk);
  SendChatLine(desk, engine.server.Text3.text + " " + LowerCp1252(name) + std::string(check.spacing) +
                      "\x95" + engine.server.Label2.caption + "\x95 is dead mail!");
  return true;
}

SendWatch WaitForSendOutcome(Engine& engine, const SendClick& click, WatchDeadMail watch_dead_mail) {
  Desktop& desk = engine.desk;
  const Hwnd sent = click.window;
  SendWatch watch;
  watch.window = sent;
  const TakenWatch* looks = click.taken_watch.get();
  const auto taken = [&] {
    if (looks != nullptr && looks->seen) {
      return looks->with_client ? SendOutcome::kClientGone : SendOutcome::kWindowGone;
    }
    return sent == kNoWindow || IsSameClientSession(desk, click.session) || Confirmed(desk, click)
               ? SendOutcome::kWindowGone
               : SendOutcome::kClientGone;
  };
  // Every answer looked for is a window that comes or goes.
  TreeLook tree;
  const WaitResult result = ClientAnswerWait(
      engine,
      [&] {
        if (!tree.Due(desk.windows)) return false;
        if ((watch.answer = FirstAfter(click, FindErrorWindows(desk))) != kNoWindow) {
          watch.outcome = SendOutcome::kErrorWindow;
        } else if (watch_dead_mail == WatchDeadMail::kYes &&
                   (watch.answer = FirstAfter(click, FindDeadMailBoxes(desk))) != kNoWindow) {
          watch.outcome = SendOutcome::kDeadMailBox;
        } else if (!desk.windows.IsWindow(sent)) {
          watch.outcome = taken();
        } else if (Confirmed(desk, click)) {
          watch.outcome = SendOutcome::kWindowGone;
        } else {
          tree.FoundNothing();
          return false;
        }
        return true;
      },
      desk.settings.delivery_wait_limit);
  if (result == WaitResult::kStopped) watch.outcome = SendOutcome::kStopped;
  if (result == WaitResult::kGaveUp) {
    // A window still busy sending ignores the close; one that closes had been sent.
    SendWindowClose(desk, sent);
    watch.outcome = desk.windows.IsWindow(sent) ? SendOutcome::kGaveUp : taken();
  }
  if (click.taken_watch) click.taken_watch->ended = true;
  if (watch.outcome == SendOutcome::kWindowGone && sent != kNoWindow) CloseTakenMail(desk, click);
  return watch;
}

std::string BlockedName(Desktop& desk, Hwnd error) {
  return BlockedNameFromError(TrimTrailingBlanks(ReadErrorText(desk, error)));
}

bool DismissErrorWindow(Engine& engine, Hwnd error) {
  Desktop& desk = engine.desk;
  const WaitResult result = ClientAnswerWait(
      engine,
      [&] {
        if (!desk.windows.IsWindow(error)) return true;
        ClickButton(desk, FindErrorOkButton(desk, error));
        return !desk.windows.IsWindow(error);
      },
      desk.settings.window_wait_limit);
  if (result == WaitResult::kGaveUp) {
    desk.front_end.Note("The client's Error window did not close; it was closed.");
    SendWindowClose(desk, error);
  }
  return result == WaitResult::kFound;
}

DeliveryOutcome WaitForDelivery(Engine& engine, std::string_view name, Served served,
                                const SendClick& click, RunMark mark) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  const SendWatch watch = WaitForSendOutcome(
      engine, click, served == Served::kYes ? WatchDeadMail::kYes : WatchDeadMail::kNo);
  switch (watch.outcome) {
    case SendOutcome::kWindowGone:
      return DeliveryOutcome::kDelivered;
    case SendOutcome::kStopped:
      return DeliveryOutcome::kStopped;
    case SendOutcome::kClientGone:
      desk.front_end.Note("The client went away before it had sent the mail for " +
                          std::string(name) + "; the request was not served.");
      SetSendVerdict(engine, RequestEnd::kDropped, "the client went away");
      if (served == Served::kYes) {
        if (SameRun(engine, mark)) {
          RemoveFirstEqual(s.List1, SendEntry{std::string(name), s.Label2.caption}.Format());
        }
      } else {
        RemoveServedSend(engine, mark);
      }
      return DeliveryOutcome::kClientGone;
    case SendOutcome::kDeadMailBox:
      // The client's answer came after both looks of the SEND section.
      CheckDeadMail(engine, name, DeadMailCheck{0, 0.4, " ", CloseBox::kYes}, click);
      SetSendVerdict(engine, RequestEnd::kDead);
      return DeliveryOutcome::kDeadMail;
    case SendOutcome::kGaveUp:
      desk.front_end.Note("The client did not finish sending the mail for " + std::string(name) +
                       " in time; the engine went on without waiting for it.");
      SendWindowClose(desk, watch.window);
      if (served == Served::kNo) {
        SetSendVerdict(engine, RequestEnd::kDropped, "the client did not finish sending");
        RemoveServedSend(engine, mark);
      }
      return DeliveryOutcome::kGaveUp;
    case SendOutcome::kErrorWindow:
      break;
  }

  const std::string blocked = BlockedName(desk, watch.answer);
  DismissErrorWindow(engine, watch.answer);
  const Hwnd forward_window = watch.window;
  desk.windows.SetFocus(forward_window);
  SendWindowClose(desk, forward_window);
  engine.host.FocusChatConsole();
  RefreshCompletedLabel(engine);
  RefreshWaitingLabel(engine);
  SendChatLine(desk, s.Text3.text + " " + LowerCp1252(blocked) + "  mailbox is full - blocked");
  SetSendVerdict(engine, RequestEnd::kFull);
  if (served == Served::kNo) RemoveServedSend(engine, mark);
  return DeliveryOutcome::kMailboxFull;
}

}  // namespace zorv
