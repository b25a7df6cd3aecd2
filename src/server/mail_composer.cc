#include "server/mail_composer.h"

#include "client/client_menus.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "server/robot.h"
#include "server/serving_support.h"

namespace zorv {

ComposedMail ComposeNewMail(Robot& robot, std::string_view recipients, ComposeWindowState state) {
  Platform& p = robot.p;
  ComposedMail mail;
  if (ServingStopped(robot)) {
    mail.result = WaitResult::kStopped;
    return mail;
  }
  const bool asked = RunMenuCommand(p, "&Compose Mail", "&Mail");
  mail.result = ServingWait(
      robot,
      [&] {
        mail.window = findchildbytitle(p.windows, FindClientFrame(p), "Compose Mail");
        return mail.window != kNoWindow;
      },
      p.settings.window_wait_limit);
  if (mail.result != WaitResult::kFound) {
    if (mail.result == WaitResult::kGaveUp) {
      p.front_end.Note("The client's Compose Mail window did not open; the mail was not sent.");
    } else if (asked) {
      CloseWhenItComes(robot, "Compose Mail", Closing::kTheWindow);
    }
    mail.window = kNoWindow;
    return mail;
  }
  if (state == ComposeWindowState::kMinimized) p.windows.ShowWindow(mail.window, kSwMinimize);

  const Hwnd to =
      p.windows.GetNextWindow(findchildbytitle(p.windows, mail.window, "To:"), kGwHwndNext);
  SetWindowText(p, to, recipients);
  mail.subject =
      p.windows.GetNextWindow(findchildbytitle(p.windows, mail.window, "Subject:"), kGwHwndNext);
  if (GetClientVersion(p) == 25) {
    mail.body = mail.subject;
    for (int i = 0; i < 3; ++i) mail.body = p.windows.GetNextWindow(mail.body, kGwHwndNext);
  } else {
    mail.body = findchildbyclass(p.windows, mail.window, "RICHCNTL");
  }
  return mail;
}

void SendComposedMail(Platform& p, Hwnd compose_window) {
  ClickButton(
      p, p.windows.GetNextWindow(findchildbytitle(p.windows, compose_window, "Send"), kGwHwndNext));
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
  std::string read(kPartLimit, '\0');
  std::streamsize got = 0;
  if (position >= 1 && position <= length) {
    file.seekg(static_cast<std::streamoff>(position - 1));
    file.read(read.data(), static_cast<std::streamsize>(kPartLimit));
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
