#include "server/mail_list_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/client_menus.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "server/robot.h"
#include "server/serving_support.h"
#include "windows/aux_window_handlers.h"

namespace zorv {
namespace {

enum class MailSource { kNone, kNewMail, kFlashMail };

MailSource CheckedSource(const Robot& robot) {
  if (robot.menu_form.itemNewMail.checked) return MailSource::kNewMail;
  if (robot.menu_form.itemFlashMail.checked) return MailSource::kFlashMail;
  return MailSource::kNone;
}

std::string_view MailboxCaption(MailSource source) {
  switch (source) {
    case MailSource::kNewMail:
      return "New Mail";
    case MailSource::kFlashMail:
      return "Incoming FlashMail";
    case MailSource::kNone:
      break;
  }
  return {};
}

// Clears `building_mail_list` however the build ends.
class BuildingMark {
 public:
  explicit BuildingMark(Robot& robot) : robot_(robot) { robot_.building_mail_list = true; }
  ~BuildingMark() { robot_.building_mail_list = false; }
  BuildingMark(const BuildingMark&) = delete;
  BuildingMark& operator=(const BuildingMark&) = delete;

 private:
  Robot& robot_;
};

// The text of line `i` of a list-box control, whatever its length.
std::string ReadListLine(Platform& p, Hwnd list, int i) {
  const LResult n = p.windows.SendMessage(list, kLbGetTextLen, static_cast<WParam>(i), 0);
  if (n < 0) return {};
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  const LResult got = p.windows.SendMessage(list, kLbGetText, static_cast<WParam>(i),
                                            reinterpret_cast<LParam>(buffer.data()));
  if (got < 0) return {};
  return buffer;
}

bool SignedOn(Platform& p, Hwnd frame) {
  char caption[255] = {};
  const Hwnd welcome = findchildbytitle(p.windows, frame, "Welcome");
  return p.windows.GetWindowText(welcome, caption, 250) >= 8;
}

void OpenMailbox(Platform& p, MailSource source) {
  if (source == MailSource::kNewMail) {
    RunMenuCommand(p, "Read &New Mail", "&Mail");
  } else if (source == MailSource::kFlashMail) {
    RunMenuCommand(p, GetClientVersion(p) == 3 ? "Read &Incoming FlashMail" : "Read &Incoming Mail",
                   "&Mail");
  }
}

// The client's mailbox came, or the operator said it has loaded. On a wait that gives up
// the operator is told and the prompt is taken away.
bool AwaitMailbox(Robot& robot, MailSource source) {
  Platform& p = robot.p;
  const auto ended = [&robot] { return robot.ended; };
  if (source == MailSource::kFlashMail) {
    const WaitResult shown = p.loop.Wait(
        [&] {
          return CheckedSource(robot) == MailSource::kFlashMail &&
                 findchildbytitle(p.windows, FindClientFrame(p), "Incoming FlashMail") != kNoWindow;
        },
        p.settings.window_wait_limit, ended);
    if (shown != WaitResult::kFound) {
      if (shown == WaitResult::kGaveUp) {
        p.front_end.Note(
            "The client's Incoming FlashMail window did not open; the mail list "
            "was not built.");
      }
      return false;
    }
    p.flags.MailLoaded = true;
  }
  const WaitResult loaded =
      p.loop.Wait([&p] { return p.flags.MailLoaded; }, p.settings.operator_wait_limit, ended);
  if (loaded != WaitResult::kFound) {
    robot.form2.form.visible = false;
    if (loaded == WaitResult::kGaveUp) {
      p.front_end.Note(
          "Nobody confirmed that the New Mail box had loaded; the mail list was not "
          "built.");
    }
    return false;
  }
  return true;
}

}  // namespace

std::string MailSubjectOfLine(std::string_view line) {
  for (int tab = 0; tab < 2; ++tab) {
    const std::size_t at = line.find('\t');
    if (at != std::string_view::npos) line.remove_prefix(at + 1);
  }
  return CutAtNull(line);
}

void BuildMailList(Robot& robot) {
  if (robot.building_mail_list) return;
  const BuildingMark mark(robot);
  Platform& p = robot.p;
  ServerWindow& s = robot.server;

  PlaySoundFile(p, "zorv2.wav");
  s.List2.Clear();
  s.Label6.visible = false;
  s.Label7.visible = false;
  s.Label21.visible = true;

  const Hwnd frame = FindClientFrame(p);
  if (frame == kNoWindow || !SignedOn(p, frame)) return;

  OpenMailbox(p, CheckedSource(robot));
  p.flags.MailLoaded = false;
  Pause(p, 0.5);
  if (CheckedSource(robot) == MailSource::kNewMail) ShowMailLoadPrompt(robot);
  if (!AwaitMailbox(robot, CheckedSource(robot))) return;

  const Hwnd mailbox =
      findchildbytitle(p.windows, FindClientFrame(p), MailboxCaption(CheckedSource(robot)));
  const Hwnd tree = findchildbyclass(p.windows, mailbox, "_AOL_TREE");
  const int count =
      static_cast<int>(std::max<LResult>(0, p.windows.SendMessage(tree, kLbGetCount, 0, 0)));
  if (mailbox != kNoWindow && tree != kNoWindow && count == 0) return;

  const std::filesystem::path path = robot.DataFile("zorv.tmp");
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) p.front_end.Note("The mail list file " + path.string() + " could not be written.");

  for (int i = 0; i < count; ++i) {
    p.loop.Yield();
    const std::string subject = MailSubjectOfLine(ReadListLine(p, tree, i));
    s.List2.AddItem("(" + IndexText(i) + ") " + subject);
    if (file) file << "\n\t\x8B" << IndexText(i) << "\x9B " << subject << "\r\n";
    s.Label22.caption =
        "Building Mail List... (Mail " + IndexText(i) + " of " + IndexText(count) + ")";
  }
  file.close();

  s.Label21.caption = "                 Mail list ready..Hit Start";
  Pause(p, 0.6);
  s.Label6.visible = true;
  s.Label7.visible = true;
  s.Label21.visible = false;
  p.windows.ShowWindow(
      findchildbytitle(p.windows, FindClientFrame(p), MailboxCaption(CheckedSource(robot))),
      kSwShowMinimized);
}

}  // namespace zorv
