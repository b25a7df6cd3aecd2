#include "server/mail_composer.h"

#include <algorithm>
#include <vector>

#include "client/mail_windows.h"
#include "client/window_actions.h"
#include "server/earlier_mails.h"
#include "server/engine.h"
#include "server/serving_waits.h"

namespace zorv {

ComposedMail ComposeNewMail(Engine& engine, std::string_view recipients, ComposeWindowState state,
                            AfterStop after_stop) {
  Desktop& desk = engine.desk;
  ComposedMail mail;
  const bool finish = after_stop == AfterStop::kFinish;
  if (!finish && ServingStopped(engine)) {
    mail.result = WaitResult::kStopped;
    return mail;
  }
  SettleEarlierMails(engine);
  // A compose window still there (busy sending) is not the one asked for.
  const std::vector<Hwnd> before = FindComposeWindows(desk);
  const bool asked = RequestComposeWindow(desk);
  const auto found = [&] {
    for (const Hwnd window : FindComposeWindows(desk)) {
      if (std::find(before.begin(), before.end(), window) == before.end()) {
        mail.window = window;
        return true;
      }
    }
    mail.window = kNoWindow;
    return false;
  };
  mail.result = finish ? ClientAnswerWait(engine, found, desk.settings.window_wait_limit)
                       : ServingWait(engine, found, desk.settings.window_wait_limit);
  if (mail.result != WaitResult::kFound) {
    if (mail.result == WaitResult::kGaveUp) {
      desk.front_end.Note("The client's Compose Mail window did not open; the mail was not sent.");
    } else if (asked) {
      CloseWhenItComes(engine, [&] { return found() ? mail.window : kNoWindow; });
    }
    mail.window = kNoWindow;
    return mail;
  }
  if (state == ComposeWindowState::kMinimized) desk.windows.ShowWindow(mail.window, kSwMinimize);

  SetWindowText(desk, FindRecipientBox(desk, mail.window), recipients);
  mail.subject = FindSubjectBox(desk, mail.window);
  mail.body = FindComposeBody(desk, mail.window);
  return mail;
}

void SendComposedMail(Desktop& desk, Hwnd compose_window) {
  ClickButton(desk, FindSendButton(desk, compose_window));
}

std::int64_t StreamLength(std::istream& file) {
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  file.clear();
  return length < 0 ? 0 : static_cast<std::int64_t>(length);
}

MailPart ReadMailPart(std::istream& file, std::int64_t position) {
  const std::int64_t length = StreamLength(file);
  // No more room than the file has left: most parts are far shorter than the limit.
  const std::size_t room =
      position >= 1 && position <= length
          ? static_cast<std::size_t>(std::min<std::int64_t>(kPartLimit, length - position + 1))
          : 0;
  std::string read(room, '\0');
  std::streamsize got = 0;
  if (room > 0) {
    file.seekg(static_cast<std::streamoff>(position - 1));
    file.read(read.data(), static_cast<std::streamsize>(room));
    got = file.gcount();
    file.clear();
  }
  read.resize(static_cast<std::size_t>(got));

  MailPart part;
  part.text = read.substr(0, read.find('\0'));
  const std::size_t line_end = part.text.rfind("\r\n");
  part.text.resize(line_end == std::string::npos ? 0 : line_end + 2);
  if (part.text.empty()) part.text = read;
  part.last = static_cast<std::int64_t>(part.text.size()) + position > length;
  return part;
}

}  // namespace zorv
