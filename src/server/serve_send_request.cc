// The SEND section of the serving tick: forwards the requested mail to the requester.

#include "server/serve_send_request.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/chat_room.h"
#include "client/instant_messages.h"
#include "client/mail_windows.h"
#include "client/mailbox.h"
#include "client/tree_look.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "platform/text.h"
#include "platform/vb_cint.h"
#include "server/delivery_checks.h"
#include "server/earlier_mails.h"
#include "server/engine.h"
#include "server/engine_observer.h"
#include "server/extras.h"
#include "server/mail_banner.h"
#include "server/queue_edits.h"
#include "server/queue_entries.h"
#include "server/server_state.h"
#include "server/serving_waits.h"

namespace zorv {
namespace {

constexpr double kForwardRetrySeconds = 1.5;

// "Total Serverd" and "Requests to serve" of the status window.
void WriteServedCounters(Engine& engine) {
  RefreshStatusCounter(engine, StatusCounter::kServed);
  RefreshStatusCounter(engine, StatusCounter::kSendQueue);
}

// A client window never came: the request is dropped and the operator told. A wait that
// ended because the server stopped leaves the request queued.
void WaitEnded(Engine& engine, RunMark mark, WaitResult result, const std::string& name,
               std::string_view what) {
  if (result != WaitResult::kGaveUp) return;
  engine.desk.front_end.Note("The request of " + name + " for mail " + engine.server.Label2.caption +
                         " was dropped: " + std::string(what));
  SetSendVerdict(engine, RequestEnd::kDropped, what);
  RemoveServedSend(engine, mark);
}

// Clicks the forward button until a forward window (a mail being written) is there,
// looking for at most 1.5 s after each click; at most the window wait limit in all. Only a
// window that was not there before the first click is this request's.
WaitResult AwaitForwardWindow(Engine& engine, Hwnd forward_button, std::string_view subject,
                              Hwnd& forward) {
  Desktop& desk = engine.desk;
  const TimePoint deadline = desk.loop.Now() + desk.settings.window_wait_limit;
  const std::vector<Hwnd> before = FindMailsBeingWritten(desk);
  TreeLook tree;
  const auto look = [&] {
    if (!tree.Due(desk.windows)) return false;
    for (const Hwnd found : FindMailsBeingWritten(desk)) {
      const bool old = std::find(before.begin(), before.end(), found) != before.end();
      // A forward window of another mail (one an earlier request asked for, come late) is
      // not this one's.
      if (!old && IsForwardOf(desk, found, subject)) {
        forward = found;
        return true;
      }
    }
    tree.FoundNothing();
    return false;
  };
  for (;;) {
    desk.loop.Yield();
    if (ServingStopped(engine)) return WaitResult::kStopped;
    ClickButton(desk, forward_button);
    if (look()) return WaitResult::kFound;
    const Duration left = deadline - desk.loop.Now();
    if (left <= Duration::zero()) return WaitResult::kGaveUp;
    const WaitResult result =
        ServingWait(engine, look, std::min<Duration>(Seconds(kForwardRetrySeconds), left));
    if (result != WaitResult::kGaveUp) return result;
    if (desk.loop.Now() >= deadline) return WaitResult::kGaveUp;
  }
}

// The subject of mail `index` as the mail list holds it: what follows "(" + index + ") ".
std::string ListedSubject(const ServerWindow& s, int index) {
  const std::string& entry = s.List2.List(index);
  const std::size_t close = entry.find(") ");
  return close == std::string::npos ? std::string() : entry.substr(close + 2);
}

// Selects mail `index` in the mailbox of the mail source and clicks its open button; with
// New Mail the member profile command runs too (the housekeeping tick closes its window).
// Returns whether there was an open button to click.
bool OpenFromMailbox(Engine& engine, int index) {
  Desktop& desk = engine.desk;
  const MailSource source = engine.menu.CheckedMailSource();
  const Hwnd mailbox = FindMailbox(desk, source);
  const Hwnd list = FindMailList(desk, mailbox);
  const Hwnd open_button = FindOpenMailButton(desk, mailbox, source);
  desk.windows.SetFocus(mailbox);
  SelectMail(desk, list, index);
  ClickButton(desk, open_button);
  engine.host.FocusChatConsole();
  if (engine.menu.itemNewMail.checked) RequestMemberProfile(desk);
  return open_button != kNoWindow;
}

// Waits for the open mail captioned with the subject asked for; a mail an earlier request
// opened late is another's.
WaitResult AwaitOpenMail(Engine& engine, std::string_view subject, OpenMail& mail) {
  Desktop& desk = engine.desk;
  TreeLook tree;
  return ServingWait(
      engine,
      [&] {
        StopIncomingText(desk);
        if (!tree.Due(desk.windows)) return false;
        mail = FindOpenMail(desk, subject);
        if (mail.window == kNoWindow) tree.FoundNothing();
        return mail.window != kNoWindow;
      },
      desk.settings.window_wait_limit);
}

// The requester, the mail's subject (the open mail's caption) and the banner.
void FillForwardWindow(Engine& engine, Hwnd forward_window, Hwnd mail_window,
                       const std::string& name) {
  Desktop& desk = engine.desk;
  SetWindowText(desk, FindRecipientBox(desk, forward_window), name);
  const Hwnd subject_box = FindSubjectBox(desk, forward_window);
  SetWindowText(desk, subject_box, CutAtNull(ReadWindowText(desk, mail_window)));
  SetWindowText(desk, FindForwardBody(desk, forward_window),
                BuildMailBanner(engine, RequestLine::kInclude, BannerEnding::kPlain));
}

// After the forward went out its windows close. A second forward window, from a click the
// client answered late, is not sent; other mails' windows come late from earlier requests.
// The member profile command's window is closed at once (and by the housekeeping tick if it
// comes late).
void CloseAfterForward(Desktop& desk, Hwnd forward_window, Hwnd mail_window) {
  SendWindowClose(desk, forward_window);
  SendWindowClose(desk, mail_window);
  CloseMailsBeingWritten(desk, forward_window);
  CloseOpenMails(desk);
  RequestMemberProfile(desk);
  Pause(desk, 0.00000001);
  SendWindowClose(desk, FindMemberProfileWindow(desk));
}

// With New Mail the forwarded mail stays marked as new.
void KeepAsNew(Engine& engine) {
  if (!engine.menu.itemNewMail.checked) return;
  Desktop& desk = engine.desk;
  const Hwnd box = FindMailbox(desk, engine.menu.CheckedMailSource());
  desk.windows.SetFocus(box);
  ClickButton(desk, FindKeepAsNewButton(desk, box));
}

struct Forwarded {
  enum { kForwarded, kTickEnds } result = kTickEnds;
  SendClick click;  // the forward window sent, and the client's screen then
};

// Steps from opening the mail to the notice of a sent mail. kForwarded: the request has
// left the queue as served; kTickEnds: the tick ends here.
Forwarded ForwardMail(Engine& engine, RunMark mark, const std::string& name, int index) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;

  // Mail and forward windows that an earlier request left (one that came after that
  // request had ended) are not this request's: they go before it opens its own.
  CloseOpenMails(desk);
  SettleEarlierMails(engine);
  const bool open_clicked = OpenFromMailbox(engine, index);

  const std::string subject = ListedSubject(s, index);
  OpenMail mail{};
  const WaitResult opened = AwaitOpenMail(engine, subject, mail);
  if (opened != WaitResult::kFound) {
    if (opened == WaitResult::kStopped && open_clicked) {
      CloseWhenItComes(engine, [&desk] { return FindAnyOpenMail(desk); });
    }
    WaitEnded(engine, mark, opened, name, "the client did not open the mail.");
    return {};
  }

  Hwnd forward_window = kNoWindow;
  const WaitResult forwarding = AwaitForwardWindow(engine, mail.forward_button, subject, forward_window);
  if (forwarding != WaitResult::kFound) {
    SendWindowClose(desk, mail.window);
    // A click that the client answers late opens a window nobody will fill.
    CloseMailsBeingWritten(desk);
    WaitEnded(engine, mark, forwarding, name, "the client did not open the forward window.");
    return {};
  }
  FillForwardWindow(engine, forward_window, mail.window, name);
  const SendClick click = BeforeSendClick(desk, forward_window);
  ReportSendClicking(engine);
  ClickButton(desk, FindSendButton(desk, forward_window));
  Pause(desk, 0.2);

  if (CheckDeadMail(engine, name, DeadMailCheck{0, 0.4, "  ", CloseBox::kYes}, click)) {
    SetSendVerdict(engine, RequestEnd::kDead);
    RemoveServedSend(engine, mark);
    return {};
  }
  CloseAfterForward(desk, forward_window, mail.window);
  if (SameRun(engine, mark)) s.List1.AddItem(SendEntry{name, s.Label2.caption}.Format());
  SetSendVerdict(engine, RequestEnd::kServed);
  RemoveServedSend(engine, mark);
  KeepAsNew(engine);
  if (CheckDeadMail(engine, name, DeadMailCheck{0, 0.4, " ", CloseBox::kYes}, click)) {
    SetSendVerdict(engine, RequestEnd::kDead);
    return {};
  }
  engine.host.FocusChatConsole();
  WriteServedCounters(engine);
  return {Forwarded::kForwarded, click};
}

TickFlow ServeSendSteps(Engine& engine) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  if (s.List3.ListCount() == 0) return TickFlow::kGoOn;
  // While Get Mail rebuilds the mail list, a number cannot be checked against it yet; nor
  // while a rebuild that gave up has left no list at all (the next Get Mail brings it back):
  // the SENDs wait, the searches and the list mailing need no number and go on.
  if (engine.mail_list_build.held()) return TickFlow::kEndTick;
  if (s.List2.ListCount() == 0) return TickFlow::kGoOn;

  const RunMark mark = MarkRun(engine);
  const int at = NextSendIndex(s.List3, engine.extras, engine.fair_turns);
  engine.send_in_service = s.List3.List(at);
  const SendEntry request = SendEntry::Parse(engine.send_in_service);
  if (engine.extras.fair_queue) engine.fair_turns.Served(request.member);
  const std::string& name = request.member;
  s.Label2.caption = TrimTrailingBlanks(request.argument);

  Served served = Served::kNo;
  SendClick click = BeforeSendClick(desk, kNoWindow);
  if (VbIsNumeric(s.Label2.caption)) {
    const CIntResult index = VbCInt(s.Label2.caption);
    if (index.status != CIntStatus::kOk || index.value < 0 || index.value >= s.List2.ListCount()) {
      SetSendVerdict(engine, RequestEnd::kDropped, "no such mail");
      s.List3.RemoveItem(at);
      return TickFlow::kEndTick;
    }
    const Forwarded forwarded = ForwardMail(engine, mark, name, index.value);
    if (forwarded.result == Forwarded::kTickEnds) return TickFlow::kEndTick;
    served = Served::kYes;
    click = forwarded.click;
  }

  if (WaitForDelivery(engine, name, served, click, mark) != DeliveryOutcome::kDelivered)
    return TickFlow::kEndTick;
  if (served == Served::kYes) {
    Pause(desk, 0.2);
    if (CheckDeadMail(engine, name, DeadMailCheck{0.1, 0.1, " ", CloseBox::kNo}, click)) {
      SetSendVerdict(engine, RequestEnd::kDead);
      return TickFlow::kEndTick;
    }
    // The member hears that the mail was sent only once the client has taken it: a full
    // mailbox or a dead mail is told instead.
    if (engine.menu.itemIM.checked) {
      SendInstantMessage(desk, name, s.Label2.caption + " was sent", s.Text3.text);
    }
    if (engine.menu.Notchat.checked) {
      SendChatLine(desk, s.Text3.text + " " + LowerCp1252(name) + " \x95" + s.Label2.caption +
                          "\x95 " + LowerCp1252(s.Text2.text));
    }
    WriteServedCounters(engine);
  } else {
    SetSendVerdict(engine, RequestEnd::kDropped, "not a mail number");
    RemoveServedSend(engine, mark);
  }
  return TickFlow::kGoOn;
}

}  // namespace

// The SEND section's steps, then its verdict to the observer, once.
TickFlow ServeSendRequest(Engine& engine) {
  engine.send_verdict = {};
  const TickFlow flow = ServeSendSteps(engine);
  if (engine.send_verdict.set) {
    ReportEnded(engine, RequestKind::kSend, engine.send_in_service, engine.send_verdict.end,
                engine.send_verdict.reason);
    engine.send_verdict = {};
  }
  return flow;
}

}  // namespace zorv
