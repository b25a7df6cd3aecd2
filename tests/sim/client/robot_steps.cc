#include "robot_steps.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "client/chat_room.h"
#include "client/client_menus.h"
#include "client/instant_messages.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/text.h"

namespace zorv::robot_steps {
namespace {

constexpr std::string_view kDeadMailText = "That message is no longer available.";

const std::string& ServerName() {
  static const std::string name = Utf8ToCp1252("•§• òrmvàlè fìnàl sèrvèr");
  return name;
}

// A count as the robot writes mail indices: one leading blank, the place of the sign.
std::string IndexText(std::size_t n) { return " " + std::to_string(n); }

void SetText(Platform& p, Hwnd window, std::string_view text) {
  const std::string copy(text);
  p.windows.SendMessage(window, kWmSetText, 0, reinterpret_cast<LParam>(copy.c_str()));
}

Hwnd Next(Platform& p, Hwnd window) { return p.windows.GetNextWindow(window, kGwHwndNext); }

Hwnd Child(Platform& p, Hwnd parent, std::string_view title) {
  return findchildbytitle(p.windows, parent, title);
}

void FocusChatConsole(Platform& p) {
  if (p.flags.ChatWindowOpen && p.flags.chat_window != nullptr) {
    p.front_end.FocusForm(*p.flags.chat_window);
  }
}

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The SEND argument as a 16-bit index: a number, rounded half to even; nullopt when it is
// no number, kOutOfRange when it does not fit.
constexpr long kOutOfRange = 1L << 20;
std::optional<long> ParseIndex(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (rounded < -32768 || rounded > 32767) return kOutOfRange;
  return static_cast<long>(rounded);
}

// The text of a window read with a buffer of n + 1 blanks, trailing blanks removed.
std::string ReadPaddedText(Platform& p, Hwnd window) {
  const LResult n = p.windows.SendMessage(window, kWmGetTextLength, 0, 0);
  if (n <= 0) return {};
  std::string buffer(static_cast<std::size_t>(n) + 1, ' ');
  p.windows.SendMessage(window, kWmGetText, static_cast<WParam>(n + 1),
                        reinterpret_cast<LParam>(buffer.data()));
  return TrimRight(CutAtNull(buffer));
}

// The name in a full-mailbox error: from position 67 up to the blank before the first
// "-" after it.
std::string BlockedName(const std::string& error_text) {
  if (error_text.size() <= 66) return {};
  const std::size_t dash = error_text.find('-', 66);
  if (dash == std::string::npos) return error_text.substr(66);
  return error_text.substr(66, dash > 67 ? dash - 1 - 66 : 0);
}

// VB's Like for "*" + term + "*": "?" any character, "#" any digit, "*" any run.
bool Like(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (Like(text.substr(i), pattern.substr(1))) return true;
    }
    return false;
  }
  if (text.empty()) return false;
  const char c = pattern[0];
  const bool one = c == '?' || (c == '#' && text[0] >= '0' && text[0] <= '9') || c == text[0];
  return one && Like(text.substr(1), pattern.substr(1));
}

// Waits, yielding, until the frame has no "Subject:" window or has an "Error" window.
// Sets both to what the last look found.
bool WaitForSubjectGoneOrError(Platform& p, Hwnd frame, Hwnd& subject, Hwnd& error) {
  return p.loop.Wait(
             [&] {
               subject = Child(p, frame, "Subject:");
               error = Child(p, frame, "Error");
               return subject == kNoWindow || error != kNoWindow;
             },
             p.settings.delivery_wait_limit) == WaitResult::kFound;
}

// A full-mailbox "Error" window: reads the blocked name, presses OK until the window is
// gone and closes the mail window that sent. The name, or nullopt when OK never took.
std::optional<std::string> ClearMailboxFullError(Platform& p, Hwnd frame, Hwnd error,
                                                 Hwnd subject) {
  const std::string blocked =
      BlockedName(ReadPaddedText(p, findchildbyclass(p.windows, error, "_AOL_VIEW")));
  const Hwnd ok = Child(p, error, "OK");
  if (p.loop.Wait(
          [&] {
            ClickButton(p, ok);
            return Child(p, frame, "Error") == kNoWindow;
          },
          p.settings.window_wait_limit) != WaitResult::kFound) {
    return std::nullopt;
  }
  const Hwnd mail = p.windows.GetParent(subject);
  p.windows.SetFocus(mail);
  SendWindowClose(p, mail);
  FocusChatConsole(p);
  return blocked;
}

void SayListPart(Platform& p, const ServerState& s, std::string_view names, int part) {
  SendChatLine(p, s.decoration + " " + LowerCp1252(names) + " list \x95" + IndexText(part) +
                      "\x95 " + LowerCp1252(s.closing));
}

// The announcement of a part to `batch`.
void AnnounceListPart(Platform& p, const ServerState& s, const std::vector<std::string>& batch,
                      int part) {
  if (batch.size() <= 3) {
    std::string names;
    for (const std::string& name : batch) names += (names.empty() ? "" : ", ") + name;
    SayListPart(p, s, names, part);
    return;
  }
  Pause(p, 2);
  for (std::size_t first = 0; first < batch.size() && first < 30; first += 3) {
    std::string names;
    for (std::size_t i = first; i < first + 3 && i < batch.size(); ++i) {
      names += (names.empty() ? "" : "-") + batch[i];
    }
    SayListPart(p, s, names, part);
    const std::size_t last = first + 3;
    if (last == 6 || last == 18 || last == 30) Pause(p, 5);
  }
}

}  // namespace

void PrintTo(Outcome outcome, std::ostream* os) {
  switch (outcome) {
    case Outcome::kDone:
      *os << "kDone";
      return;
    case Outcome::kRefused:
      *os << "kRefused";
      return;
    case Outcome::kDeadMail:
      *os << "kDeadMail";
      return;
    case Outcome::kMailboxFull:
      *os << "kMailboxFull";
      return;
    case Outcome::kStopped:
      *os << "kStopped";
      return;
    case Outcome::kGaveUp:
      *os << "kGaveUp";
      return;
  }
}

std::string MailBanner(const ServerState& s, bool with_request, BannerEnding ending,
                       std::string_view find_term) {
  const std::string deco = "\x95\xA7\x95";
  const std::string line_end = "\r\n\t";
  const std::string& n = s.screen_name;
  std::string banner = s.disclaimer + "\r\r\r\n\t";
  banner += ServerName() + line_end;
  banner +=
      deco + " !" + n + " send list - " + IndexText(s.mail_list.size()) + " mails " + line_end;
  banner += deco + " !" + n + " send x \xB7 x is index" + line_end;
  banner += deco + " !" + n + " find x \xB7 x is search " + line_end;
  if (with_request) banner += deco + " your request -\x9B " + s.request + line_end;
  banner += deco + " pending requests " + std::to_string(s.send_queue.size()) + line_end;
  banner += deco + " requests served " + std::to_string(s.requests_served) + line_end;
  banner += deco + " Ormvale's Page <A HREF=\"" + s.home_page + "\"> here</A>";
  if (ending == BannerEnding::kFind) {
    banner += line_end + deco + " find results for  \"" + LowerCp1252(find_term) + "\"\r\n";
  } else {
    banner += "\r\r\r";
  }
  return banner;
}

Outcome BuildMailList(Platform& p, ServerState& s) {
  s.mail_list.clear();
  const Hwnd frame = FindClientFrame(p);
  if (frame == kNoWindow) return Outcome::kStopped;
  // Signed on: a welcome caption longer than 7 characters.
  std::string caption(255, '\0');
  if (p.windows.GetWindowText(Child(p, frame, "Welcome"), caption.data(), 250) < 8) {
    return Outcome::kStopped;
  }
  const bool new_mail = s.source == MailSource::kNewMail;
  if (new_mail) {
    RunMenuCommand(p, "Read &New Mail", "&Mail");
  } else if (GetClientVersion(p) == 3) {
    RunMenuCommand(p, "Read &Incoming FlashMail", "&Mail");
  } else {
    RunMenuCommand(p, "Read &Incoming Mail", "&Mail");
  }
  p.flags.MailLoaded = false;
  Pause(p, 0.5);
  if (new_mail) {
    if (s.show_mail_load_prompt) s.show_mail_load_prompt();
  } else {
    if (p.loop.Wait([&] { return Child(p, frame, "Incoming FlashMail") != kNoWindow; },
                    p.settings.window_wait_limit) != WaitResult::kFound) {
      return Outcome::kGaveUp;
    }
    p.flags.MailLoaded = true;
  }
  if (p.loop.Wait([&] { return p.flags.MailLoaded; }, p.settings.operator_wait_limit) !=
      WaitResult::kFound) {
    return Outcome::kGaveUp;
  }

  const Hwnd mailbox = Child(p, frame, new_mail ? "New Mail" : "Incoming FlashMail");
  const Hwnd tree = findchildbyclass(p.windows, mailbox, "_AOL_TREE");
  const auto count = static_cast<std::size_t>(
      std::max<LResult>(p.windows.SendMessage(tree, kLbGetCount, 0, 0), 0));
  if (mailbox != kNoWindow && tree != kNoWindow && count == 0) return Outcome::kStopped;

  s.mail_list_file.clear();
  for (std::size_t i = 0; i < count; ++i) {
    p.loop.Yield();
    // The whole line, however long: at least the robot's 255 characters of buffer.
    const LResult length = p.windows.SendMessage(tree, kLbGetTextLen, i, 0);
    std::string line(std::max<std::size_t>(255, static_cast<std::size_t>(length) + 1), '\0');
    p.windows.SendMessage(tree, kLbGetText, i, reinterpret_cast<LParam>(line.data()));
    for (int column = 0; column < 2; ++column) {
      const std::size_t tab = line.find('\t');
      if (tab != std::string::npos) line.erase(0, tab + 1);
    }
    const std::string subject = CutAtNull(line);
    s.mail_list.push_back("(" + IndexText(i) + ") " + subject);
    s.mail_list_file += "\n\t\x8B" + IndexText(i) + "\x9B " + subject + "\r\n";
  }
  Pause(p, 0.6);
  p.windows.ShowWindow(mailbox, kSwShowMinimized);
  return Outcome::kDone;
}

bool CheckDeadMail(Platform& p, const ServerState& s, std::string_view name,
                   double pause_before_read, double pause_before_ok, std::string_view spacing,
                   CloseBox close_box) {
  const Hwnd box = p.windows.FindWindow("#32770", "America Online");
  if (box == kNoWindow) return false;
  if (pause_before_read > 0) Pause(p, pause_before_read);
  if (GetDialogMessage(p, box).find(kDeadMailText) == std::string::npos) return false;
  const Hwnd ok = Child(p, box, "OK");
  Pause(p, pause_before_ok);
  ClickButton(p, ok);
  if (close_box == CloseBox::kYes) SendWindowClose(p, box);
  SendChatLine(p, s.decoration + " " + LowerCp1252(name) + std::string(spacing) + "\x95" +
                      s.request + "\x95 is dead mail!");
  return true;
}

Outcome WaitForDelivery(Platform& p, ServerState& s, bool served) {
  const Hwnd frame = FindClientFrame(p);
  Hwnd subject = kNoWindow;
  Hwnd error = kNoWindow;
  if (!WaitForSubjectGoneOrError(p, frame, subject, error)) return Outcome::kGaveUp;
  if (error == kNoWindow) return Outcome::kDone;

  const std::optional<std::string> blocked = ClearMailboxFullError(p, frame, error, subject);
  if (!blocked) return Outcome::kGaveUp;
  SendChatLine(p, s.decoration + " " + LowerCp1252(*blocked) + "  mailbox is full - blocked");
  if (!served && !s.send_queue.empty()) s.send_queue.pop_front();
  return Outcome::kMailboxFull;
}

Outcome ServeSendRequest(Platform& p, ServerState& s) {
  if (s.send_queue.empty()) return Outcome::kDone;
  const Hwnd frame = FindClientFrame(p);
  const std::string head = s.send_queue.front();
  const std::size_t dash = head.find('-');
  const std::string name = head.substr(0, dash == std::string::npos || dash == 0 ? 0 : dash - 1);
  s.request = TrimRight(dash == std::string::npos ? std::string() : head.substr(dash + 7));
  bool served = false;

  if (const std::optional<long> index = ParseIndex(s.request)) {
    if (*index == kOutOfRange || *index < 0 ||
        static_cast<std::size_t>(*index) >= s.mail_list.size()) {
      s.send_queue.pop_front();
      return Outcome::kRefused;
    }
    const bool new_mail = s.source == MailSource::kNewMail;
    const Hwnd mailbox = Child(p, frame, new_mail ? "New Mail" : "Incoming FlashMail");
    const Hwnd tree = findchildbyclass(p.windows, mailbox, "_AOL_TREE");
    const Hwnd open = Child(p, mailbox, new_mail ? "Read" : "Open");
    const Hwnd keep = Child(p, mailbox, "Keep As New");
    p.windows.SetFocus(mailbox);
    p.windows.SendMessage(tree, kLbSetCurSel, static_cast<WParam>(*index), 0);
    ClickButton(p, open);
    FocusChatConsole(p);
    if (new_mail) RunMenuCommand(p, "Get a Member's Profile", "Mem&bers");

    // The opened mail, hurried along with "Stop Incoming Text".
    Hwnd forward_label = kNoWindow;
    if (p.loop.Wait(
            [&] {
              RunMenuCommand(p, "Stop Incoming Text", "&File");
              forward_label = Child(p, frame, "Forward");
              return forward_label != kNoWindow;
            },
            p.settings.window_wait_limit) != WaitResult::kFound) {
      return Outcome::kGaveUp;
    }
    const Hwnd forward_button = Next(p, forward_label);
    const Hwnd mail_window = p.windows.GetParent(forward_button);

    // Forward, clicked again after each 1.5 s without a forward window.
    Hwnd subject_label = kNoWindow;
    const TimePoint forward_deadline = p.loop.Now() + p.settings.window_wait_limit;
    do {
      p.loop.Yield();
      ClickButton(p, forward_button);
      p.loop.Wait(
          [&] {
            subject_label = Child(p, frame, "Subject:");
            return subject_label != kNoWindow;
          },
          Seconds(1.5));
    } while (subject_label == kNoWindow && p.loop.Now() < forward_deadline);
    if (subject_label == kNoWindow) return Outcome::kGaveUp;

    const Hwnd forward = p.windows.GetParent(subject_label);
    SetText(p, Next(p, Child(p, forward, "To:")), name);
    const Hwnd subject_box = Next(p, subject_label);
    const LResult n = p.windows.SendMessage(mail_window, kWmGetTextLength, 0, 0);
    std::string caption(static_cast<std::size_t>(std::max<LResult>(n, 0)) + 1, '\0');
    p.windows.SendMessage(mail_window, kWmGetText, caption.size(),
                          reinterpret_cast<LParam>(caption.data()));
    SetText(p, subject_box, CutAtNull(caption));
    const Hwnd body = GetClientVersion(p) == 25 ? Next(p, subject_box)
                                                : findchildbyclass(p.windows, forward, "RICHCNTL");
    SetText(p, body, MailBanner(s, /*with_request=*/true, BannerEnding::kServe));
    ClickButton(p, Next(p, Child(p, forward, "Send")));
    Pause(p, 0.2);

    if (CheckDeadMail(p, s, name, 0, 0.4, "  ", CloseBox::kYes)) {
      s.send_queue.pop_front();
      return Outcome::kDeadMail;
    }
    SendWindowClose(p, forward);
    SendWindowClose(p, mail_window);
    RunMenuCommand(p, "Get a Member's Profile", "Mem&bers");
    Pause(p, 0.00000001);
    CloseProfileWindow(p);

    served = true;
    s.completed.push_back(name + " - SEND " + s.request);
    s.send_queue.pop_front();
    if (new_mail) {
      p.windows.SetFocus(mailbox);
      ClickButton(p, keep);
    }
    if (CheckDeadMail(p, s, name, 0, 0.4, " ", CloseBox::kYes)) return Outcome::kDeadMail;
    FocusChatConsole(p);
    if (s.notify == Notify::kInstantMessage) {
      SendInstantMessage(p, name, s.request + " was sent", s.decoration);
    }
  }

  const Outcome delivery = WaitForDelivery(p, s, served);
  if (delivery != Outcome::kDone) return delivery;
  if (served) {
    Pause(p, 0.2);
    if (CheckDeadMail(p, s, name, 0.1, 0.1, " ", CloseBox::kNo)) return Outcome::kDeadMail;
    if (s.notify == Notify::kChat) {
      SendChatLine(p, s.decoration + " " + LowerCp1252(name) + " \x95" + s.request + "\x95 " +
                          LowerCp1252(s.closing));
    }
  } else {
    s.send_queue.pop_front();
  }
  return Outcome::kDone;
}

ComposeWindow ComposeNewMail(Platform& p, std::string_view recipients, Minimise minimise) {
  RunMenuCommand(p, "&Compose Mail", "&Mail");
  const Hwnd frame = FindClientFrame(p);
  ComposeWindow compose;
  if (p.loop.Wait(
          [&] {
            compose.window = Child(p, frame, "Compose Mail");
            return compose.window != kNoWindow;
          },
          p.settings.window_wait_limit) != WaitResult::kFound) {
    return {};
  }
  if (minimise == Minimise::kYes) p.windows.ShowWindow(compose.window, kSwMinimize);
  SetText(p, Next(p, Child(p, compose.window, "To:")), recipients);
  compose.subject = Next(p, Child(p, compose.window, "Subject:"));
  compose.body = GetClientVersion(p) == 25
                     ? Next(p, Next(p, Next(p, compose.subject)))
                     : findchildbyclass(p.windows, compose.window, "RICHCNTL");
  return compose;
}

void SendComposedMail(Platform& p, const ComposeWindow& compose) {
  ClickButton(p, Next(p, Child(p, compose.window, "Send")));
}

MailPart ReadMailPart(std::string_view file, std::size_t position) {
  MailPart part;
  part.text = std::string(file.substr(std::min(position, file.size()), kPartLimit));
  part.text = CutAtNull(part.text);
  while (!part.text.empty() && !part.text.ends_with("\r\n")) part.text.pop_back();
  part.last = part.text.size() + position + 1 > file.size();
  return part;
}

Outcome ServeListMailing(Platform& p, ServerState& s) {
  const Hwnd frame = FindClientFrame(p);
  const std::string subject = ServerName() + " mail list";
  int part = 1;
  std::size_t position = 0;
  for (;;) {
    if (s.list_queue.empty()) return Outcome::kDone;
    const std::vector<std::string> batch(s.list_queue.begin(), s.list_queue.end());
    std::string recipients;
    for (const std::string& name : batch) recipients += (recipients.empty() ? "" : ", ") + name;

    // One mail a part; a full mailbox sends the same part again from the queue's start.
    for (;;) {
      const ComposeWindow compose = ComposeNewMail(p, recipients, Minimise::kYes);
      if (compose.window == kNoWindow) return Outcome::kGaveUp;
      SetText(p, compose.subject,
              s.mail_list_file.size() < kPartLimit
                  ? subject
                  : subject + " \x95" + IndexText(static_cast<std::size_t>(part)) + "\x95");
      const MailPart piece = ReadMailPart(s.mail_list_file, position);
      SetText(p, compose.body, MailBanner(s, false, BannerEnding::kList) + piece.text);
      SendComposedMail(p, compose);

      Hwnd subject_label = kNoWindow;
      Hwnd error = kNoWindow;
      if (!WaitForSubjectGoneOrError(p, frame, subject_label, error)) return Outcome::kGaveUp;
      if (error != kNoWindow) {
        // The members the client names are dropped; the others get this part again.
        error = Child(p, frame, "Error");
        Pause(p, 0.001);
        const std::string text =
            UpperCp1252(ReadWindowText(p, findchildbyclass(p.windows, error, "_AOL_View")));
        const Hwnd ok = Child(p, error, "OK");
        const std::deque<std::string> examined = s.list_queue;
        std::deque<std::string> kept;
        for (const std::string& name : examined) {
          if (text.find(UpperCp1252(name)) == std::string::npos) kept.push_back(name);
          p.windows.SendMessage(ok, kWmLButtonDown, 0, 0);
          p.windows.SendMessage(ok, kWmLButtonUp, 0, 0);
          Pause(p, 0.2);
        }
        s.list_queue = std::move(kept);
        SendWindowClose(p, error);
        const Hwnd mail = p.windows.GetParent(subject_label);
        p.windows.SetFocus(mail);
        SendWindowClose(p, mail);
        FocusChatConsole(p);
        break;
      }
      if (piece.last) {
        for (std::size_t i = 0; i < batch.size() && !s.list_queue.empty(); ++i) {
          s.completed.push_back(s.list_queue.front() + " - SEND LIST");
          s.list_queue.pop_front();
        }
      }
      AnnounceListPart(p, s, batch, part);
      if (piece.last) return Outcome::kDone;
      ++part;
      position += piece.text.size();
    }
  }
}

Outcome ServeFindRequest(Platform& p, ServerState& s) {
  if (s.find_queue.empty()) return Outcome::kDone;
  const Hwnd frame = FindClientFrame(p);
  const std::string head = s.find_queue.front();
  const std::size_t semicolon = head.find(';');
  const std::string name = head.substr(0, semicolon);
  const std::string term =
      semicolon == std::string::npos ? std::string() : UpperCp1252(head.substr(semicolon + 1));
  const std::string header = MailBanner(s, false, BannerEnding::kFind, term);

  std::string results;
  for (const std::string& entry : s.mail_list) {
    if (Like(UpperCp1252(entry), "*" + term + "*")) results += "\r\n" + entry;
  }
  if (results.empty()) {
    SendChatLine(p, s.decoration + " " + LowerCp1252(name) + " results for \x95" +
                        LowerCp1252(term) + "\x95 wasn't found");
    s.completed.push_back(name + " - FIND " + term);
    s.find_queue.pop_front();
    return Outcome::kDone;
  }
  results += "\r\n";

  int part = 1;
  std::size_t position = 0;
  for (;;) {
    const ComposeWindow compose = ComposeNewMail(p, name, Minimise::kNo);
    if (compose.window == kNoWindow) return Outcome::kGaveUp;
    SetText(p, compose.subject,
            results.size() < kPartLimit ? ServerName() + "  \x95results\x95"
                                        : ServerName() + " results \x95" +
                                              IndexText(static_cast<std::size_t>(part)) + "\x95");
    ++part;
    const MailPart piece = ReadMailPart(results, position);
    SetText(p, compose.body, header + LowerCp1252(piece.text));
    SendComposedMail(p, compose);

    Hwnd subject_label = kNoWindow;
    Hwnd error = kNoWindow;
    if (!WaitForSubjectGoneOrError(p, frame, subject_label, error)) return Outcome::kGaveUp;
    if (error != kNoWindow) {
      const std::optional<std::string> blocked =
          ClearMailboxFullError(p, frame, error, subject_label);
      if (!blocked) return Outcome::kGaveUp;
      SendChatLine(p,
                   s.decoration + " " + LowerCp1252(*blocked) + " \x8B- mailbox is full - blocked");
      s.find_queue.pop_front();
      return Outcome::kMailboxFull;
    }
    if (piece.last) {
      if (s.notify == Notify::kChat) {
        SendChatLine(p, s.decoration + " " + LowerCp1252(name) +
                            " results \x95"
                            "found\x95 check mail");
      }
      break;
    }
    position += piece.text.size();
  }
  s.completed.push_back(name + " - FIND " + term);
  s.find_queue.pop_front();
  return Outcome::kDone;
}

void CloseProfileWindow(Platform& p) {
  const Hwnd mdi = findchildbyclass(p.windows, FindClientFrame(p), "MDIClient");
  SendWindowClose(p, Child(p, mdi, "Get a Member's Profile"));
}

Outcome KillWait(Platform& p) {
  if (p.windows.FindWindow("aol frame25", std::nullopt) == kNoWindow) {
    p.front_end.ShowMessageBox("zorv-server", "please be on aol and signed on first..",
                               MessageBoxIcon::kStop);
    return Outcome::kStopped;
  }
  RunFirstMenuItemContaining(p, "&About America Online");
  Hwnd modal = kNoWindow;
  if (p.loop.Wait(
          [&] {
            modal = p.windows.FindWindow("_aol_modal", std::nullopt);
            return modal != kNoWindow;
          },
          p.settings.window_wait_limit) != WaitResult::kFound) {
    return Outcome::kGaveUp;
  }
  p.windows.SendMessage(modal, kWmClose, 0, 0);
  return Outcome::kDone;
}

void CloseMailboxOnExit(Platform& p, MailSource source) {
  const Hwnd frame = FindClientFrame(p);
  SendWindowClose(
      p, Child(p, frame, source == MailSource::kNewMail ? "New Mail" : "Incoming FlashMail"));
}

RoomBuster::RoomBuster(Platform& p) : p_(p) {
  timer_ = p_.loop.CreateTimer(
      [this] { SendWindowClose(p_, p_.windows.FindWindow("#32770", "america Online")); });
  p_.loop.SetTimerInterval(timer_, std::chrono::milliseconds(1));
  p_.loop.SetTimerEnabled(timer_, true);
}

RoomBuster::~RoomBuster() { p_.loop.DestroyTimer(timer_); }

Outcome RoomBuster::Start(std::string_view room) {
  attempts_ = 0;
  p_.windows.SendMessage(FindChatRoom(p_), kWmClose, 0, 0);
  RunMenuItemsContaining(p_, "Edit Go To Menu");
  p_.loop.SetTimerEnabled(timer_, true);
  Pause(p_, 0.11);
  const Hwnd editor = p_.windows.FindWindow("_AOL_Modal", "Favorite Places");
  const Hwnd save = findchildbyclass(p_.windows, editor, "_AOL_Button");
  const Hwnd entry = findchildbyclass(p_.windows, editor, "_AOL_Edit");
  const Hwnd link = Next(p_, entry);
  Pause(p_, 0.11);
  SetText(p_, entry, "Jalo");
  Pause(p_, 0.001);
  SetText(p_, link, p_.settings.private_room_link_prefix + std::string(room));
  Pause(p_, 0.11);
  p_.windows.SendMessage(save, kWmLButtonDown, 13, 0);
  p_.windows.SendMessage(save, kWmLButtonUp, 13, 0);
  Pause(p_, 0.11);

  // One attempt a round of 0.4 s, until a room is open.
  const TimePoint deadline = p_.loop.Now() + p_.settings.window_wait_limit;
  while (FindChatRoom(p_) == kNoWindow) {
    if (p_.loop.Now() >= deadline) return Outcome::kGaveUp;
    p_.loop.Yield();
    RunMenuItemsContaining(p_, "Jalo");
    ++attempts_;
    Pause(p_, 0.4);
  }
  Pause(p_, 0.9);
  return Outcome::kDone;
}

}  // namespace zorv::robot_steps
