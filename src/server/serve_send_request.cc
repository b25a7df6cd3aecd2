// The SEND section of the serving tick: forwards the requested mail to the requester.

#include <string>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/instant_messages.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"
#include "server/delivery_checks.h"
#include "server/mail_banner.h"
#include "server/robot.h"
#include "server/serving_support.h"
#include "server/serving_tick.h"
#include "server/vb_cint.h"

namespace zorv {
namespace {

constexpr double kForwardRetrySeconds = 1.5;

struct SendRequest {
  std::string name;
  std::string argument;
};

// name + " - SEND " + argument: the name ends one character before the first "-", the
// argument starts seven after it.
SendRequest ParseSendRequest(const std::string& head) {
  const std::size_t dash = head.find('-');
  if (dash == std::string::npos) return {head, {}};
  return {head.substr(0, dash == 0 ? 0 : dash - 1),
          dash + 7 < head.size() ? head.substr(dash + 7) : std::string()};
}

Hwnd FindMailbox(Robot& robot) {
  const Hwnd frame = FindClientFrame(robot.p);
  if (robot.menu_form.itemNewMail.checked)
    return findchildbytitle(robot.p.windows, frame, "New Mail");
  if (robot.menu_form.itemFlashMail.checked) {
    return findchildbytitle(robot.p.windows, frame, "Incoming FlashMail");
  }
  return kNoWindow;
}

Hwnd Next(Platform& p, Hwnd window) { return p.windows.GetNextWindow(window, kGwHwndNext); }

// "Total Serverd" and "Requests to serve" of the status window.
void WriteServedCounters(Robot& robot) {
  robot.form3.Label7.caption = std::to_string(robot.server.List15.ListCount());
  robot.form3.Label5.caption = std::to_string(robot.server.List3.ListCount());
}

// A client window never came: the request is dropped and the operator told. A wait that
// ended because the server stopped leaves the request queued.
void WaitEnded(Robot& robot, WaitResult result, const std::string& name, std::string_view what) {
  if (result != WaitResult::kGaveUp) return;
  robot.p.front_end.Note("The request of " + name + " for mail " + robot.server.Label2.caption +
                         " was dropped: " + std::string(what));
  robot.server.List3.RemoveItem(0);
}

// Clicks the forward button until the forward window's "Subject:" is there, looking for at
// most 1.5 s after each click; at most the window wait limit in all.
WaitResult AwaitForwardWindow(Robot& robot, Hwnd forward_button, Hwnd& subject_label) {
  Platform& p = robot.p;
  const TimePoint deadline = p.loop.Now() + p.settings.window_wait_limit;
  const auto look = [&] {
    subject_label = findchildbytitle(p.windows, FindClientFrame(p), "Subject:");
    return subject_label != kNoWindow;
  };
  for (;;) {
    p.loop.Yield();
    if (ServingStopped(robot)) return WaitResult::kStopped;
    ClickButton(p, forward_button);
    if (look()) return WaitResult::kFound;
    const Duration left = deadline - p.loop.Now();
    if (left <= Duration::zero()) return WaitResult::kGaveUp;
    const WaitResult result =
        ServingWait(robot, look, std::min<Duration>(Seconds(kForwardRetrySeconds), left));
    if (result != WaitResult::kGaveUp) return result;
    if (p.loop.Now() >= deadline) return WaitResult::kGaveUp;
  }
}

enum class Forward { kForwarded, kTickEnds };

// Steps from opening the mail to the notice of a sent mail. kForwarded: the request has
// left the queue as served; kTickEnds: the tick ends here.
Forward ForwardMail(Robot& robot, const std::string& name, int index) {
  Platform& p = robot.p;
  ServerWindow& s = robot.server;
  MenuForm& menu = robot.menu_form;

  const Hwnd mailbox = FindMailbox(robot);
  const Hwnd tree = findchildbyclass(p.windows, mailbox, "_AOL_TREE");
  const Hwnd open_button =
      findchildbytitle(p.windows, mailbox, menu.itemNewMail.checked ? "Read" : "Open");
  p.windows.SetFocus(mailbox);
  p.windows.SendMessage(tree, kLbSetCurSel, static_cast<WParam>(index), 0);
  ClickButton(p, open_button);
  FocusChatConsole(robot);
  if (menu.itemNewMail.checked) RunMenuCommand(p, "Get a Member's Profile", "Mem&bers");

  Hwnd forward_label = kNoWindow;
  const WaitResult opened = ServingWait(
      robot,
      [&] {
        RunMenuCommand(p, "Stop Incoming Text", "&File");
        forward_label = findchildbytitle(p.windows, FindClientFrame(p), "Forward");
        return forward_label != kNoWindow;
      },
      p.settings.window_wait_limit);
  if (opened != WaitResult::kFound) {
    if (opened == WaitResult::kStopped && open_button != kNoWindow) {
      CloseWhenItComes(robot, "Forward", Closing::kItsParent);
    }
    WaitEnded(robot, opened, name, "the client did not open the mail.");
    return Forward::kTickEnds;
  }
  const Hwnd forward_button = Next(p, forward_label);
  const Hwnd mail_window = p.windows.GetParent(forward_button);

  Hwnd subject_label = kNoWindow;
  const WaitResult forwarding = AwaitForwardWindow(robot, forward_button, subject_label);
  if (forwarding != WaitResult::kFound) {
    SendWindowClose(p, mail_window);
    WaitEnded(robot, forwarding, name, "the client did not open the forward window.");
    return Forward::kTickEnds;
  }
  const Hwnd forward_window = p.windows.GetParent(subject_label);
  SetWindowText(p, Next(p, findchildbytitle(p.windows, forward_window, "To:")), name);
  const Hwnd subject_field = Next(p, subject_label);
  SetWindowText(p, subject_field, CutAtNull(ReadWindowText(p, mail_window)));
  const Hwnd body = GetClientVersion(p) == 25
                        ? Next(p, subject_field)
                        : findchildbyclass(p.windows, forward_window, "RICHCNTL");
  SetWindowText(p, body, BuildMailBanner(robot, RequestLine::kInclude, BannerEnding::kPlain));
  ClickButton(p, Next(p, findchildbytitle(p.windows, forward_window, "Send")));
  Pause(p, 0.2);

  if (CheckDeadMail(robot, name, DeadMailCheck{0, 0.4, "  ", CloseBox::kYes})) {
    s.List3.RemoveItem(0);
    return Forward::kTickEnds;
  }
  SendWindowClose(p, forward_window);
  SendWindowClose(p, mail_window);

  // The command's window is closed at once (and by the housekeeping tick if it comes late).
  RunMenuCommand(p, "Get a Member's Profile", "Mem&bers");
  Pause(p, 0.00000001);
  const Hwnd mdi = findchildbyclass(p.windows, FindClientFrame(p), "MDIClient");
  SendWindowClose(p, findchildbytitle(p.windows, mdi, "Get a Member's Profile"));

  s.List1.AddItem(name + " - SEND " + s.Label2.caption);
  s.List3.RemoveItem(0);

  if (menu.itemNewMail.checked) {
    const Hwnd box = FindMailbox(robot);
    p.windows.SetFocus(box);
    ClickButton(p, findchildbytitle(p.windows, box, "Keep As New"));
  }
  if (CheckDeadMail(robot, name, DeadMailCheck{0, 0.4, " ", CloseBox::kYes})) {
    return Forward::kTickEnds;
  }
  FocusChatConsole(robot);
  if (menu.itemIM.checked) {
    SendInstantMessage(p, name, s.Label2.caption + " was sent", s.Text3.text);
  }
  WriteServedCounters(robot);
  return Forward::kForwarded;
}

}  // namespace

TickFlow ServeSendRequest(Robot& robot) {
  Platform& p = robot.p;
  ServerWindow& s = robot.server;
  if (s.List3.ListCount() == 0) return TickFlow::kGoOn;

  const SendRequest request = ParseSendRequest(s.List3.List(0));
  const std::string& name = request.name;
  s.Label2.caption = TrimTrailingSpaces(request.argument);

  Served served = Served::kNo;
  if (VbIsNumeric(s.Label2.caption)) {
    const CIntResult index = VbCInt(s.Label2.caption);
    if (index.status != CIntStatus::kOk || index.value < 0 || index.value >= s.List2.ListCount()) {
      s.List3.RemoveItem(0);
      return TickFlow::kEndTick;
    }
    if (ForwardMail(robot, name, index.value) == Forward::kTickEnds) return TickFlow::kEndTick;
    served = Served::kYes;
  }

  if (WaitForDelivery(robot, name, served) != DeliveryOutcome::kDelivered)
    return TickFlow::kEndTick;
  if (served == Served::kYes) {
    Pause(p, 0.2);
    if (CheckDeadMail(robot, name, DeadMailCheck{0.1, 0.1, " ", CloseBox::kNo})) {
      return TickFlow::kEndTick;
    }
    if (robot.menu_form.Notchat.checked) {
      SendChatLine(p, s.Text3.text + " " + LowerCp1252(name) + " \x95" + s.Label2.caption +
                          "\x95 " + LowerCp1252(s.Text2.text));
    }
    WriteServedCounters(robot);
  } else {
    s.List3.RemoveItem(0);
  }
  return TickFlow::kGoOn;
}

}  // namespace zorv
