#include "server/delivery_checks.h"

#include "client/chat_room.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"
#include "server/robot.h"
#include "server/server_state.h"
#include "server/serving_support.h"

namespace zorv {
namespace {

constexpr std::string_view kNoLongerAvailable = "That message is no longer available.";
constexpr int kErrorPreamble = 66;

Hwnd FindMessageBox(Platform& p) { return p.windows.FindWindow("#32770", "America Online"); }

// A dead mail leaves its forward window and its mail window open; left there, the next
// request's searches for "Forward" and "Subject:" would find them first.
void CloseDeadMailWindows(Platform& p) {
  const Hwnd frame = FindClientFrame(p);
  SendWindowClose(p, p.windows.GetParent(findchildbytitle(p.windows, frame, "Subject:")));
  SendWindowClose(p, p.windows.GetParent(findchildbytitle(p.windows, frame, "Forward")));
}

}  // namespace

bool DeadMailBoxIsUp(Platform& p) {
  const Hwnd box = FindMessageBox(p);
  return box != kNoWindow && GetDialogMessage(p, box).find(kNoLongerAvailable) != std::string::npos;
}

bool CheckDeadMail(Robot& robot, std::string_view name, const DeadMailCheck& check) {
  Platform& p = robot.p;
  const Hwnd box = FindMessageBox(p);
  if (box == kNoWindow) return false;
  if (check.pause_before_read > 0) Pause(p, check.pause_before_read);
  if (GetDialogMessage(p, box).find(kNoLongerAvailable) == std::string::npos) return false;
  const Hwnd ok = findchildbytitle(p.windows, box, "OK");
  Pause(p, check.pause_before_ok);
  ClickButton(p, ok);
  if (check.close_box == CloseBox::kYes) SendWindowClose(p, box);
  CloseDeadMailWindows(p);
  SendChatLine(p, robot.server.Text3.text + " " + LowerCp1252(name) + std::string(check.spacing) +
                      "\x95" + robot.server.Label2.caption + "\x95 is dead mail!");
  return true;
}

SendWatch WaitForSendOutcome(Robot& robot, WatchDeadMail watch_dead_mail) {
  Platform& p = robot.p;
  SendWatch watch;
  const WaitResult result = ClientAnswerWait(
      robot,
      [&] {
        const Hwnd frame = FindClientFrame(p);
        watch.subject_window = findchildbytitle(p.windows, frame, "Subject:");
        if (findchildbytitle(p.windows, frame, "Error") != kNoWindow) {
          watch.outcome = SendOutcome::kErrorWindow;
        } else if (watch_dead_mail == WatchDeadMail::kYes && DeadMailBoxIsUp(p)) {
          watch.outcome = SendOutcome::kDeadMailBox;
        } else if (watch.subject_window == kNoWindow) {
          watch.outcome = SendOutcome::kWindowGone;
        } else {
          return false;
        }
        return true;
      },
      p.settings.delivery_wait_limit);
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

std::string ReadErrorText(Platform& p) {
  const Hwnd error = findchildbytitle(p.windows, FindClientFrame(p), "Error");
  return TrimTrailingSpaces(ReadWindowText(p, findchildbyclass(p.windows, error, "_AOL_VIEW")));
}

bool DismissErrorWindow(Robot& robot) {
  Platform& p = robot.p;
  const auto error_window = [&p] {
    return findchildbytitle(p.windows, FindClientFrame(p), "Error");
  };
  const WaitResult result = ClientAnswerWait(
      robot,
      [&] {
        const Hwnd error = error_window();
        if (error == kNoWindow) return true;
        ClickButton(p, findchildbytitle(p.windows, error, "OK"));
        return error_window() == kNoWindow;
      },
      p.settings.window_wait_limit);
  if (result == WaitResult::kGaveUp) p.front_end.Note("The client's Error window did not close.");
  return result == WaitResult::kFound;
}

DeliveryOutcome WaitForDelivery(Robot& robot, std::string_view name, Served served) {
  Platform& p = robot.p;
  ServerWindow& s = robot.server;
  const SendWatch watch =
      WaitForSendOutcome(robot, served == Served::kYes ? WatchDeadMail::kYes : WatchDeadMail::kNo);
  switch (watch.outcome) {
    case SendOutcome::kWindowGone:
      return DeliveryOutcome::kDelivered;
    case SendOutcome::kStopped:
      return DeliveryOutcome::kStopped;
    case SendOutcome::kDeadMailBox:
      // The client's answer came after both looks of the SEND section.
      CheckDeadMail(robot, name, DeadMailCheck{0, 0.4, " ", CloseBox::kYes});
      return DeliveryOutcome::kDeadMail;
    case SendOutcome::kGaveUp:
      p.front_end.Note("The client did not finish sending the mail for " + std::string(name) +
                       " in time; the robot went on without waiting for it.");
      SendWindowClose(p, p.windows.GetParent(watch.subject_window));
      if (served == Served::kNo) s.List3.RemoveItem(0);
      return DeliveryOutcome::kGaveUp;
    case SendOutcome::kErrorWindow:
      break;
  }

  const std::string blocked = BlockedNameFromError(ReadErrorText(p));
  DismissErrorWindow(robot);
  const Hwnd forward_window = p.windows.GetParent(watch.subject_window);
  p.windows.SetFocus(forward_window);
  SendWindowClose(p, forward_window);
  FocusChatConsole(robot);
  RefreshCompletedLabel(robot);
  RefreshWaitingLabel(robot);
  SendChatLine(p, s.Text3.text + " " + LowerCp1252(blocked) + "  mailbox is full - blocked");
  if (served == Served::kNo) s.List3.RemoveItem(0);
  return DeliveryOutcome::kMailboxFull;
}

}  // namespace zorv
