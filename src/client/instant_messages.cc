#include "client/instant_messages.h"

#include <string>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/document_windows.h"
#include "client/message_boxes.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/screen_name.h"
#include "platform/text.h"

namespace zorv {
namespace {

constexpr std::string_view kImCaption = "Send Instant Message";
// How many seconds an answer that came too late is looked for.
constexpr int kLateAnswerLooks = 60;
// How often a switch held behind an instant-message step looks whether the step is over.
constexpr double kHeldSwitchLookSeconds = 0.1;

void SetText(Desktop& desk, Hwnd window, std::string_view text) {
  const std::string copy(text);
  desk.windows.SendMessage(window, kWmSetText, 0, reinterpret_cast<LParam>(copy.c_str()));
}

// Fills the recipient and message boxes of the IM window and clicks its send button.
void FillAndSend(Desktop& desk, Hwnd im, std::string_view recipient, std::string_view text) {
  const Hwnd to = desk.windows.GetNextWindow(FindLabel(desk, im, "To:"), kGwHwndNext);
  SetText(desk, to, recipient);
  const Hwnd box = GetClientVersion(desk) == 25 ? desk.windows.GetNextWindow(to, kGwHwndNext)
                                             : findchildbyclass(desk.windows, im, "RICHCNTL");
  SetText(desk, box, "");
  SetText(desk, box, text);
  ClickButton(desk, desk.windows.GetNextWindow(box, kGwHwndNext));
}

// The client's answer to an instant message it could not deliver: "<name> cannot
// currently receive Instant Messages." or "<name> is not currently signed on."
struct ImAnswer {
  enum Kind { kNone, kCannotReceive, kNotSignedOn } kind = kNone;
  std::string name;
};

ImAnswer ReadImAnswer(Desktop& desk, Hwnd box) {
  if (box == kNoWindow) return {};
  const std::string message = GetDialogMessage(desk, box);
  for (const auto& [ending, kind] :
       {std::pair<std::string_view, ImAnswer::Kind>{" cannot currently receive Instant Messages.",
                                                     ImAnswer::kCannotReceive},
        {" is not currently signed on", ImAnswer::kNotSignedOn}}) {
    const std::size_t at = message.find(ending);
    if (at != std::string::npos) return {kind, message.substr(0, at)};
  }
  return {};
}

// The client's acknowledgements of a switch say "You are now ignoring (accepting) Instant
// Messages."; one is never the answer to a message.
constexpr std::string_view kSwitchAcknowledgement = "You are now ";

void CloseSwitchAcknowledgements(Desktop& desk) {
  for (Hwnd box : ClientMessageBoxes(desk)) {
    if (GetDialogMessage(desk, box).starts_with(kSwitchAcknowledgement)) SendWindowClose(desk, box);
  }
}

// An acknowledgement later than the wait for it is closed when it comes, looked for once a
// second for a while, without holding up the robot meanwhile.
void CloseLateAcknowledgement(Desktop& desk, int looks_left) {
  desk.loop.PostTask(std::chrono::seconds(1), [&desk, looks_left] {
    const Hwnd ack = FindClientMessageBox(desk, kSwitchAcknowledgement);
    if (ack != kNoWindow) {
      SendWindowClose(desk, ack);
    } else if (looks_left > 1) {
      CloseLateAcknowledgement(desk, looks_left - 1);
    }
  });
}


// Presses the answer's OK and closes it at once: a box the client takes a while to close
// after OK would still read as an answer, and be taken a second time for the next message.
void DismissAnswer(Desktop& desk, Hwnd box) {
  ClickButton(desk, findchildbytitle(desk.windows, box, "OK"));
  SendWindowClose(desk, box);
}

// The box among the client's that answers an instant message to `recipient`, or none.
Hwnd FindAnswerFor(Desktop& desk, std::string_view recipient) {
  for (Hwnd box : ClientMessageBoxes(desk)) {
    const ImAnswer answer = ReadImAnswer(desk, box);
    if (answer.kind != ImAnswer::kNone && SameScreenName(answer.name, recipient)) return box;
  }
  return kNoWindow;
}

// Dismisses the answer and tells the room, as when it came in time; the message's window
// is closed unless it has gone already (the window up then is another message's).
void TellUndelivered(Desktop& desk, Hwnd reply, std::string_view recipient, std::string_view text,
                     std::string_view decoration, bool close_window) {
  const ImAnswer answer = ReadImAnswer(desk, reply);
  const std::string_view notice =
      answer.kind == ImAnswer::kCannotReceive ? " ims-off but " : " ghosting but ";
  DismissAnswer(desk, reply);
  if (close_window) desk.windows.SendMessage(FindDocument(desk, kImCaption), kWmClose, 0, 0);
  std::string line(decoration);
  line += " ";
  line += LowerCp1252(recipient);
  line += notice;
  line += text;
  SendChatLine(desk, line);
}

// Whether the message of `serial` is the one an answer box would now belong to.
bool AwaitsAnswer(const Desktop& desk, std::uint64_t serial) {
  return desk.awaited_answer && desk.awaited_answer->serial == serial;
}

// Tells the awaited message's own answer `reply`, and awaits none any more.
void TellAwaitedAnswer(Desktop& desk, Hwnd reply, bool close_window = true) {
  const Desktop::AwaitedAnswer awaited = std::move(*desk.awaited_answer);
  desk.awaited_answer.reset();
  TellUndelivered(desk, reply, awaited.recipient, awaited.text, awaited.decoration, close_window);
}

// The client may answer after the robot has stopped looking; such an answer left up
// would stay until a later message to someone else. It is looked for once a second for
// a while, without holding up the robot, and dealt with as one in time. Once a later
// message has gone out, an answer box is that one's (or this one's, told before it went):
// the look ends.
void LookForLateAnswer(Desktop& desk, std::uint64_t serial, int looks_left) {
  desk.loop.PostTask(std::chrono::seconds(1), [&desk, serial, looks_left] {
    if (!AwaitsAnswer(desk, serial)) return;
    if (desk.instant_message_step.held()) {
      // Another step is reading or dismissing answers: this look comes again after it.
      LookForLateAnswer(desk, serial, looks_left);
      return;
    }
    const Hwnd reply = FindAnswerFor(desk, desk.awaited_answer->recipient);
    if (reply != kNoWindow) {
      const BusyScope::Hold step(desk.instant_message_step, "LookForLateAnswer");
      TellAwaitedAnswer(desk, reply);
    } else if (looks_left > 1) {
      LookForLateAnswer(desk, serial, looks_left - 1);
    } else if (desk.windows.IsWindow(desk.awaited_answer->window)) {
      // The client has not taken the send yet: the answer it may still give is this
      // message's, and is looked for until it comes or the window goes.
      LookForLateAnswer(desk, serial, 1);
    } else {
      desk.awaited_answer.reset();
    }
  });
}

// The window of the last message stays open while the client has not yet taken its send
// (a send clicked again in it would be lost) or when the message could not be delivered.
// Before the window serves again, the client's reaction is waited for, and an answer it
// gave is told for that message, not for the next. A client slower than the wait still
// has that send before it: its window is closed, so that the next message goes out in a
// new one; true then.
bool SettleAwaitedAnswer(Desktop& desk) {
  if (!desk.awaited_answer || FindDocument(desk, kImCaption) == kNoWindow) return false;
  const std::string recipient = desk.awaited_answer->recipient;
  desk.loop.Wait(
      [&] {
        return FindDocument(desk, kImCaption) == kNoWindow ||
               FindAnswerFor(desk, recipient) != kNoWindow;
      },
      desk.settings.window_wait_limit);
  const Hwnd reply = FindAnswerFor(desk, recipient);
  if (reply != kNoWindow && desk.awaited_answer) {
    TellAwaitedAnswer(desk, reply);
    return false;
  }
  const Hwnd untaken = FindDocument(desk, kImCaption);
  if (untaken == kNoWindow || !desk.awaited_answer) return false;
  desk.windows.SendMessage(untaken, kWmClose, 0, 0);
  return true;
}

// The client opens a window after it has dealt with every send asked of it before: once
// a new one is up after a settle that closed the old, an answer to the last message, if
// it gave one, is up too, and is told for that message.
void TellAnswerBeforeTheNewWindow(Desktop& desk) {
  if (!desk.awaited_answer) return;
  const Hwnd reply = FindAnswerFor(desk, desk.awaited_answer->recipient);
  if (reply != kNoWindow) {
    TellAwaitedAnswer(desk, reply, /*close_window=*/false);
  } else {
    desk.awaited_answer.reset();  // delivered
  }
}

}  // namespace

Hwnd OpenInstantMessageWindow(Desktop& desk) {
  Hwnd im = FindDocument(desk, kImCaption);
  if (im == kNoWindow) {
    RunMenuCommand(desk, "Send an Instant Message", "Mem&bers");
    const WaitResult result = desk.loop.Wait(
        [&] {
          im = FindDocument(desk, kImCaption);
          return im != kNoWindow;
        },
        desk.settings.window_wait_limit);
    if (result != WaitResult::kFound) {
      if (result == WaitResult::kGaveUp) {
        desk.front_end.Note("The client's Send Instant Message window did not open; the instant "
                         "message was not sent.");
      }
      return kNoWindow;
    }
  }
  desk.windows.SetFocus(im);
  return im;
}

void SendInstantMessage(Desktop& desk, std::string_view recipient, std::string_view text,
                        std::string_view decoration) {
  const BusyScope::Hold step(desk.instant_message_step, "SendInstantMessage");
  Pause(desk, 0.2);
  const bool closed_untaken = SettleAwaitedAnswer(desk);
  const Hwnd im = OpenInstantMessageWindow(desk);
  if (im == kNoWindow) return;
  if (closed_untaken) TellAnswerBeforeTheNewWindow(desk);
  CloseSwitchAcknowledgements(desk);
  FillAndSend(desk, im, recipient, text);
  const std::uint64_t serial = ++desk.instant_messages_sent;
  desk.awaited_answer = Desktop::AwaitedAnswer{serial, std::string(recipient), std::string(text),
                                               std::string(decoration), im};
  Pause(desk, 0.3);
  // A box that answers an earlier message (it names another member) came too late for
  // it: it is closed, and says nothing about this one.
  Hwnd reply = kNoWindow;
  for (Hwnd box : ClientMessageBoxes(desk)) {
    const ImAnswer answer = ReadImAnswer(desk, box);
    if (answer.kind == ImAnswer::kNone) continue;
    if (SameScreenName(answer.name, recipient)) {
      if (reply == kNoWindow) reply = box;
    } else {
      ClickButton(desk, findchildbytitle(desk.windows, box, "OK"));
    }
  }
  Pause(desk, 0.2);
  if (reply == kNoWindow || !AwaitsAnswer(desk, serial)) {
    // Delivered, and the window is the client's; or the answer is still on its way.
    LookForLateAnswer(desk, serial, kLateAnswerLooks);
    return;
  }
  const ImAnswer answer = ReadImAnswer(desk, reply);
  std::string_view notice;
  if (answer.kind == ImAnswer::kCannotReceive) {
    notice = " ims-off but ";
  } else if (answer.kind == ImAnswer::kNotSignedOn) {
    notice = " ghosting but ";
  } else {
    // The box went meanwhile: this message's own answer may still come.
    LookForLateAnswer(desk, serial, kLateAnswerLooks);
    return;
  }
  desk.awaited_answer.reset();
  DismissAnswer(desk, reply);
  desk.windows.SendMessage(im, kWmClose, 0, 0);
  std::string line(decoration);
  line += " ";
  line += LowerCp1252(recipient);
  line += notice;
  line += text;
  SendChatLine(desk, line);
}

namespace {

void SendSwitch(Desktop& desk, std::string_view pseudo_recipient) {
  const bool closed_untaken = SettleAwaitedAnswer(desk);
  CloseSwitchAcknowledgements(desk);
  const Hwnd im = OpenInstantMessageWindow(desk);
  if (im == kNoWindow) return;
  if (closed_untaken) TellAnswerBeforeTheNewWindow(desk);
  FillAndSend(desk, im, pseudo_recipient, " Zorv Server");
  desk.windows.SendMessage(im, kWmClose, 0, 0);
  // The acknowledgement may come after the click has returned; one left on screen would
  // be taken for the answer to the next instant message, so it is waited for. It is told
  // from the other boxes that may be up by what it says.
  Hwnd ack = kNoWindow;
  const WaitResult result = desk.loop.Wait(
      [&] {
        ack = FindClientMessageBox(desk, kSwitchAcknowledgement);
        return ack != kNoWindow;
      },
      desk.settings.window_wait_limit);
  if (result == WaitResult::kGaveUp) {
    desk.front_end.Note("The client did not acknowledge the instant message switch.");
    CloseLateAcknowledgement(desk, 300);
  }
  SendWindowClose(desk, ack);
}

// Sends the held switch once no instant-message step is at work. A step is always further
// down the stack than whoever asked for the switch meanwhile (a Stop clicked during the
// step's pauses), so the switch cannot wait for it in place.
void PostHeldSwitchLook(Desktop& desk) {
  desk.loop.PostTask(Seconds(kHeldSwitchLookSeconds), [&desk] {
    if (desk.instant_message_step.held()) {
      PostHeldSwitchLook(desk);
      return;
    }
    const std::string pseudo_recipient = std::move(*desk.held_im_switch);
    desk.held_im_switch.reset();
    SendSwitch(desk, pseudo_recipient);
  });
}

}  // namespace

void SwitchInstantMessages(Desktop& desk, std::string_view pseudo_recipient) {
  // A message half sent (its window filled, its answer being read) would be lost under the
  // switch's window, or the switch under its: the switch waits for it.
  if (desk.instant_message_step.held() || desk.held_im_switch) {
    const bool look_posted = desk.held_im_switch.has_value();
    desk.held_im_switch = std::string(pseudo_recipient);
    if (!look_posted) PostHeldSwitchLook(desk);
    return;
  }
  SendSwitch(desk, pseudo_recipient);
}

}  // namespace zorv
