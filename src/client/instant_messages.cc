#include "client/instant_messages.h"

#include <string>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"

namespace zorv {
namespace {

constexpr std::string_view kImCaption = "Send Instant Message";

void SetText(Platform& p, Hwnd window, std::string_view text) {
  const std::string copy(text);
  p.windows.SendMessage(window, kWmSetText, 0, reinterpret_cast<LParam>(copy.c_str()));
}

// Fills the recipient and message boxes of the IM window and clicks its send button.
void FillAndSend(Platform& p, Hwnd im, std::string_view recipient, std::string_view text) {
  const Hwnd to = p.windows.GetNextWindow(findchildbytitle(p.windows, im, "To:"), kGwHwndNext);
  SetText(p, to, recipient);
  const Hwnd box = GetClientVersion(p) == 25 ? p.windows.GetNextWindow(to, kGwHwndNext)
                                             : findchildbyclass(p.windows, im, "RICHCNTL");
  SetText(p, box, "");
  SetText(p, box, text);
  ClickButton(p, p.windows.GetNextWindow(box, kGwHwndNext));
}

}  // namespace

Hwnd OpenInstantMessageWindow(Platform& p) {
  const Hwnd frame = FindClientFrame(p);
  Hwnd im = findchildbytitle(p.windows, frame, kImCaption);
  if (im == kNoWindow) {
    RunMenuCommand(p, "Send an Instant Message", "Mem&bers");
    const WaitResult result = p.loop.Wait(
        [&] {
          im = findchildbytitle(p.windows, frame, kImCaption);
          return im != kNoWindow;
        },
        p.settings.window_wait_limit);
    if (result != WaitResult::kFound) {
      if (result == WaitResult::kGaveUp) {
        p.front_end.Note("The client's Send Instant Message window did not open; the instant "
                         "message was not sent.");
      }
      return kNoWindow;
    }
  }
  p.windows.SetFocus(im);
  return im;
}

void SendInstantMessage(Platform& p, std::string_view recipient, std::string_view text,
                        std::string_view decoration) {
  Pause(p, 0.2);
  const Hwnd im = OpenInstantMessageWindow(p);
  if (im == kNoWindow) return;
  FillAndSend(p, im, recipient, text);
  Pause(p, 0.3);
  const Hwnd reply = p.windows.FindWindow("#32770", "America Online");
  Pause(p, 0.2);
  const std::string message = GetDialogMessage(p, reply);

  std::string_view notice;
  if (message.find("cannot currently receive Instant Messages.") != std::string::npos) {
    notice = " ims-off but ";
  } else if (message.find("is not currently signed on") != std::string::npos) {
    notice = " ghosting but ";
  } else {
    return;  // delivered; the window is the client's
  }
  ClickButton(p, findchildbytitle(p.windows, reply, "OK"));
  p.windows.SendMessage(im, kWmClose, 0, 0);
  std::string line(decoration);
  line += " ";
  line += LowerCp1252(recipient);
  line += notice;
  line += text;
  SendChatLine(p, line);
}

void SwitchInstantMessages(Platform& p, std::string_view pseudo_recipient) {
  const Hwnd im = OpenInstantMessageWindow(p);
  if (im == kNoWindow) return;
  FillAndSend(p, im, pseudo_recipient, " Zorv Server");
  p.windows.SendMessage(im, kWmClose, 0, 0);
  // The acknowledgement may come after the click has returned; one left on screen would
  // be taken for the answer to the next instant message, so it is waited for.
  Hwnd ack = kNoWindow;
  const WaitResult result = p.loop.Wait(
      [&] {
        ack = p.windows.FindWindow("#32770", "america Online");
        return ack != kNoWindow;
      },
      p.settings.window_wait_limit);
  if (result == WaitResult::kGaveUp) {
    p.front_end.Note("The client did not acknowledge the instant message switch.");
  }
  SendWindowClose(p, ack);
}

}  // namespace zorv
