#include "server/delivery_checks.h"

#include "client/chat_room.h"
#include "client/document_windows.h"
#include "client/message_boxes.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"
#include "server/engine.h"
#include "server/engine_observer.h"
#include "server/member_names.h"
#include "server/server_state.h"
#include "server/serving_waits.h"

namespace zorv {
namespace {

constexpr std::string_view kNoLongerAvailable = "That message is no longer available.";
constexpr int kErrorPreamble = kFullMailboxPreamble;

// The client's box saying the mail is dead; other boxes (a late instant-message answer)
// may be up in front of it.
Hwnd FindDeadMailBox(Desktop& desk) { return FindClientMessageBox(desk, kNoLongerAvailable); }

// A dead mail leaves its forward window and its mail window open; left there, the next
// request's searches for "Forward" and "Subject:" would find them first.
void CloseDeadMailWindows(Desktop& desk) {
  SendWindowClose(desk, FindDocumentWithLabel(desk, "Subject:").window);
  SendWindowClose(desk, FindDocumentWithLabel(desk, "Forward").window);
}

Hwnd FindErrorWindow(Desktop& desk) { return FindDocument(desk, "Error"); }

}  // namespace

bool DeadMailBoxIsUp(Desktop& desk) { return FindDeadMailBox(desk) != kNoWindow; }

bool CheckDeadMail(Engine& engine, std::string_view name, const DeadMailCheck& check) {
  Desktop& desk = engine.desk;
  if (ClientMessageBoxes(desk).empty()) return false;
  if (check.pause_before_read > 0) Pause(desk, check.pause_before_read);
  const Hwnd box = FindDeadMailBox(desk);
  if (box == kNoWindow) return false;
  const Hwnd ok = FindLabel(desk, box, "OK");
  Pause(desk, check.pause_before_ok);
  ClickButton(desk, ok);
  if (check.close_box == CloseBox::kYes) SendWindowClose(desk, box);
  CloseDeadMailWindows(desk);
  SendChatLine(desk, engine.server.Text3.text + " " + LowerCp1252(name) + std::string(check.spacing) +
                      "\x95" + engine.server.Label2.caption + "\x95 is dead mail!");
  return true;
}

SendWatch WaitForSendOutcome(Engine& engine, Hwnd sent, const ClientSession& session,
                             WatchDeadMail watch_dead_mail) {
  Desktop& desk = engine.desk;
  SendWatch watch;
  watch.window = sent;
  const WaitResult result = ClientAnswerWait(
      engine,
      [&] {
        if (FindErrorWindow(desk) != kNoWindow) {
          watch.outcome = SendOutcome::kErrorWindow;
        } else if (watch_dead_mail == WatchDeadMail::kYes && DeadMailBoxIsUp(desk)) {
          watch.outcome = SendOutcome::kDeadMailBox;
        } else if (!desk.windows.IsWindow(sent)) {
          watch.outcome = sent == kNoWindow || IsSameClientSession(desk, session)
                              ? SendOutcome::kWindowGone
                              : SendOutcome::kClientGone;
        } else {
          return false;
        }
        return true;
      },
      desk.settings.delivery_wait_limit);
  if (result == WaitResult::kGaveUp) watch.outcome = SendOutcome::kGaveUp;
  if (result == WaitResult::kStopped) watch.outcome = SendOutcome::kStopped;
  return watch;
}

std::string BlockedNameFromError(std::string_view error_text) {
  if (error_text.size() <= static_cast<std::size_t>(kErrorPreamble)) return {};
  const std::string_view rest = error_text.substr(kErrorPreamble);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return std::string(rest);
  return std::string(rest.substr(0, dash == 0 ? 0 : dash - 1));
}

std::string ReadErrorText(Desktop& desk) {
  const Hwnd error = FindErrorWindow(desk);
  return TrimTrailingBlanks(ReadWindowText(desk, findchildbyclass(desk.windows, error, "_AOL_VIEW")));
}

bool DismissErrorWindow(Engine& engine) {
  Desktop& desk = engine.desk;
  const auto error_window = [&desk] { return FindErrorWindow(desk); };
  const WaitResult result = ClientAnswerWait(
      engine,
      [&] {
        const Hwnd error = error_window();
        if (error == kNoWindow) return true;
        ClickButton(desk, FindLabel(desk, error, "OK"));
        return error_window() == kNoWindow;
      },
      desk.settings.window_wait_limit);
  if (result == WaitResult::kGaveUp) desk.front_end.Note("The client's Error window did not close.");
  return result == WaitResult::kFound;
}

DeliveryOutcome WaitForDelivery(Engine& engine, std::string_view name, Served served,
                                Hwnd sent, const ClientSession& session, RunMark mark) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  const SendWatch watch = WaitForSendOutcome(
      engine, sent, session, served == Served::kYes ? WatchDeadMail::kYes : WatchDeadMail::kNo);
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
          RemoveFirstEqual(s.List1, std::string(name) + " - SEND " + s.Label2.caption);
        }
      } else {
        RemoveServedSend(engine, mark);
      }
      return DeliveryOutcome::kClientGone;
    case SendOutcome::kDeadMailBox:
      // The client's answer came after both looks of the SEND section.
      CheckDeadMail(engine, name, DeadMailCheck{0, 0.4, " ", CloseBox::kYes});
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

  const std::string blocked = BlockedNameFromError(ReadErrorText(desk));
  DismissErrorWindow(engine);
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
