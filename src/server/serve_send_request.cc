// The SEND section of the serving tick: forwards the requested mail to the requester.

#include "server/serve_send_request.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/document_windows.h"
#include "client/instant_messages.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"
#include "server/delivery_checks.h"
#include "server/mail_banner.h"
#include "server/engine.h"
#include "server/engine_observer.h"
#include "server/extras.h"
#include "server/queue_edits.h"
#include "server/server_state.h"
#include "server/serving_waits.h"
#include "platform/vb_cint.h"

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

Hwnd Next(Desktop& desk, Hwnd window) { return desk.windows.GetNextWindow(window, kGwHwndNext); }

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

// Whether the window's caption ends with `text` (a forward window's caption is the
// client's prefix and the mail's subject).
bool CaptionEndsWith(Desktop& desk, Hwnd window, std::string_view text) {
  return CutAtNull(ReadWindowText(desk, window)).ends_with(text);
}

// Clicks the forward button until a forward window (a document with a "Subject:" label)
// is there, looking for at most 1.5 s after each click; at most the window wait limit in
// all. Only a window that was not there before the first click is this request's.
WaitResult AwaitForwardWindow(Engine& engine, Hwnd forward_button, std::string_view subject,
                              LabelledDocument& forward) {
  Desktop& desk = engine.desk;
  const TimePoint deadline = desk.loop.Now() + desk.settings.window_wait_limit;
  const std::vector<LabelledDocument> before = FindDocumentsWithLabel(desk, "Subject:");
  const auto look = [&] {
    for (const LabelledDocument& found : FindDocumentsWithLabel(desk, "Subject:")) {
      const bool old = std::any_of(before.begin(), before.end(), [&](const LabelledDocument& b) {
        return b.window == found.window;
      });
      // A forward window of another mail (one an earlier request asked for, come late) is
      // not this one's.
      if (!old && CaptionEndsWith(desk, found.window, subject)) {
        forward = found;
        return true;
      }
    }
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

struct Forwarded {
  enum { kForwarded, kTickEnds } result = kTickEnds;
  Hwnd window = kNoWindow;  // the forward window sent
  ClientSession session;     // the client when Send was clicked
};

// Steps from opening the mail to the notice of a sent mail. kForwarded: the request has
// left the queue as served; kTickEnds: the tick ends here.
Forwarded ForwardMail(Engine& engine, RunMark mark, const std::string& name, int index) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  MenuForm& menu = engine.menu;

  // Mail and forward windows that an earlier request left (one that came after that
  // request had ended) are not this request's: they go before it opens its own.
  CloseDocumentsWithLabel(desk, "Forward");
  CloseDocumentsWithLabel(desk, "Subject:");

  const Hwnd mailbox = FindMailbox(engine.desk, engine.menu.CheckedMailSource());
  const Hwnd tree = findchildbyclass(desk.windows, mailbox, "_AOL_TREE");
  const Hwnd open_button =
      FindLabel(desk, mailbox, menu.itemNewMail.checked ? "Read" : "Open");
  desk.windows.SetFocus(mailbox);
  desk.windows.SendMessage(tree, kLbSetCurSel, static_cast<WParam>(index), 0);
  ClickButton(desk, open_button);
  engine.host.FocusChatConsole();
  if (menu.itemNewMail.checked) RunMenuCommand(desk, "Get a Member's Profile", "Mem&bers");

  // The open mail is the document with a "Forward" label captioned with the subject asked
  // for; a mail an earlier request opened late is another's.
  const std::string subject = ListedSubject(s, index);
  LabelledDocument mail{};
  const WaitResult opened = ServingWait(
      engine,
      [&] {
        RunMenuCommand(desk, "Stop Incoming Text", "&File");
        for (const LabelledDocument& found : FindDocumentsWithLabel(desk, "Forward")) {
          if (CutAtNull(ReadWindowText(desk, found.window)) == subject) {
            mail = found;
            return true;
          }
        }
        return false;
      },
      desk.settings.window_wait_limit);
  if (opened != WaitResult::kFound) {
    if (opened == WaitResult::kStopped && open_button != kNoWindow) {
      CloseWhenItComes(engine, [&desk] { return FindDocumentWithLabel(desk, "Forward").window; });
    }
    WaitEnded(engine, mark, opened, name, "the client did not open the mail.");
    return {};
  }
  const Hwnd forward_button = Next(desk, mail.label);
  const Hwnd mail_window = mail.window;

  LabelledDocument forward{};
  const WaitResult forwarding = AwaitForwardWindow(engine, forward_button, subject, forward);
  if (forwarding != WaitResult::kFound) {
    SendWindowClose(desk, mail_window);
    // A click that the client answers late opens a window nobody will fill.
    CloseDocumentsWithLabel(desk, "Subject:");
    WaitEnded(engine, mark, forwarding, name, "the client did not open the forward window.");
    return {};
  }
  const Hwnd forward_window = forward.window;
  SetWindowText(desk, Next(desk, FindLabel(desk, forward_window, "To:")), name);
  const Hwnd subject_field = Next(desk, forward.label);
  SetWindowText(desk, subject_field, CutAtNull(ReadWindowText(desk, mail_window)));
  const Hwnd body = GetClientVersion(desk) == 25
                        ? Next(desk, subject_field)
                        : findchildbyclass(desk.windows, forward_window, "RICHCNTL");
  SetWindowText(desk, body, BuildMailBanner(engine, RequestLine::kInclude, BannerEnding::kPlain));
  const ClientSession session = CurrentClientSession(desk);
  ReportSendClicking(engine);
  ClickButton(desk, Next(desk, FindLabel(desk, forward_window, "Send")));
  Pause(desk, 0.2);

  if (CheckDeadMail(engine, name, DeadMailCheck{0, 0.4, "  ", CloseBox::kYes})) {
    SetSendVerdict(engine, RequestEnd::kDead);
    RemoveServedSend(engine, mark);
    return {};
  }
  SendWindowClose(desk, forward_window);
  SendWindowClose(desk, mail_window);
  // A second forward window, from a click the client answered late, is not sent; other
  // mails' windows come late from earlier requests.
  CloseDocumentsWithLabel(desk, "Subject:", forward_window);
  CloseDocumentsWithLabel(desk, "Forward");

  // The command's window is closed at once (and by the housekeeping tick if it comes late).
  RunMenuCommand(desk, "Get a Member's Profile", "Mem&bers");
  Pause(desk, 0.00000001);
  SendWindowClose(desk, FindDocument(desk, "Get a Member's Profile"));

  if (SameRun(engine, mark)) s.List1.AddItem(name + " - SEND " + s.Label2.caption);
  SetSendVerdict(engine, RequestEnd::kServed);
  RemoveServedSend(engine, mark);

  if (menu.itemNewMail.checked) {
    const Hwnd box = FindMailbox(engine.desk, engine.menu.CheckedMailSource());
    desk.windows.SetFocus(box);
    ClickButton(desk, FindLabel(desk, box, "Keep As New"));
  }
  if (CheckDeadMail(engine, name, DeadMailCheck{0, 0.4, " ", CloseBox::kYes})) {
    SetSendVerdict(engine, RequestEnd::kDead);
    return {};
  }
  engine.host.FocusChatConsole();
  if (menu.itemIM.checked) {
    SendInstantMessage(desk, name, s.Label2.caption + " was sent", s.Text3.text);
  }
  WriteServedCounters(engine);
  return {Forwarded::kForwarded, forward_window, session};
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
  const SendRequest request = ParseSendRequest(engine.send_in_service);
  if (engine.extras.fair_queue) engine.fair_turns.Served(request.name);
  const std::string& name = request.name;
  s.Label2.caption = TrimTrailingBlanks(request.argument);

  Served served = Served::kNo;
  Hwnd sent = kNoWindow;
  ClientSession session = CurrentClientSession(desk);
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
    sent = forwarded.window;
    session = forwarded.session;
  }

  if (WaitForDelivery(engine, name, served, sent, session, mark) != DeliveryOutcome::kDelivered)
    return TickFlow::kEndTick;
  if (served == Served::kYes) {
    Pause(desk, 0.2);
    if (CheckDeadMail(engine, name, DeadMailCheck{0.1, 0.1, " ", CloseBox::kNo})) {
      SetSendVerdict(engine, RequestEnd::kDead);
      return TickFlow::kEndTick;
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
