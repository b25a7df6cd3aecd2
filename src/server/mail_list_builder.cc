#include "server/mail_list_builder.h"

#include "client/mailbox.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "server/engine.h"
#include "server/robot_texts.h"
#include "server/working_file.h"

namespace zorv {
namespace {

constexpr double kHeldGetMailLookSeconds = 0.1;

void PostHeldGetMailLook(Engine& engine);

// The client's mailbox came, or the operator said it has loaded. On a wait that gives up
// the operator is told and the prompt is taken away.
bool AwaitMailbox(Engine& engine, MailSource source) {
  Desktop& desk = engine.desk;
  const auto ended = [&engine] { return engine.ended(); };
  if (source == MailSource::kFlashMail) {
    const WaitResult shown = desk.loop.Wait(
        [&] {
          return engine.menu.CheckedMailSource() == MailSource::kFlashMail &&
                 FindMailbox(desk, MailSource::kFlashMail) != kNoWindow;
        },
        desk.settings.window_wait_limit, ended);
    if (shown != WaitResult::kFound) {
      if (shown == WaitResult::kGaveUp) {
        desk.front_end.Note(
            "The client's Incoming FlashMail window did not open; the mail list "
            "was not built.");
      }
      return false;
    }
    engine.flags.MailLoaded = true;
  }
  const WaitResult loaded =
      desk.loop.Wait([&engine] { return engine.flags.MailLoaded; }, desk.settings.operator_wait_limit, ended);
  if (loaded != WaitResult::kFound) {
    engine.host.HideMailLoadPrompt();
    if (loaded == WaitResult::kGaveUp) {
      desk.front_end.Note(
          "Nobody confirmed that the New Mail box had loaded; the mail list was not "
          "built.");
    }
    return false;
  }
  return true;
}

void PostHeldGetMailLook(Engine& engine) {
  engine.desk.loop.PostTask(Seconds(kHeldGetMailLookSeconds), [&engine] {
    if (engine.ended()) return;
    if (engine.serving_tick.held()) {
      PostHeldGetMailLook(engine);
      return;
    }
    engine.get_mail_held = false;
    BuildMailList(engine);
  });
}

}  // namespace

std::string MailSubjectOfLine(std::string_view line) {
  for (int tab = 0; tab < 2; ++tab) {
    const std::size_t at = line.find('\t');
    if (at != std::string_view::npos) line.remove_prefix(at + 1);
  }
  return CutAtNull(line);
}

void BuildMailList(Engine& engine) {
  if (engine.mail_list_build.held() || engine.get_mail_held) return;
  if (engine.serving_tick.held()) {
    // The build would run inside the tick's wait and hold it there (until the operator
    // clicks the mail-load prompt): the press waits for the tick to finish instead.
    engine.get_mail_held = true;
    PostHeldGetMailLook(engine);
    return;
  }
  const BusyScope::Hold build(engine.mail_list_build, "BuildMailList");
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;

  PlaySoundFile(desk, "zorv2.wav");
  s.List2.Clear();
  s.Label6.visible = false;
  s.Label7.visible = false;
  s.Label21.visible = true;

  const Hwnd frame = FindClientFrame(desk);
  if (frame == kNoWindow || !IsSignedOn(desk)) return;

  OpenMailbox(desk, engine.menu.CheckedMailSource());
  engine.flags.MailLoaded = false;
  Pause(desk, 0.5);
  if (engine.menu.CheckedMailSource() == MailSource::kNewMail) engine.host.ShowMailLoadPrompt();
  if (!AwaitMailbox(engine, engine.menu.CheckedMailSource())) return;

  const Hwnd mailbox = FindMailbox(desk, engine.menu.CheckedMailSource());
  const Hwnd tree = FindMailList(desk, mailbox);
  const int count = MailCount(desk, tree);
  if (mailbox != kNoWindow && tree != kNoWindow && count == 0) return;

  std::string file;
  for (int i = 0; i < count; ++i) {
    desk.loop.Yield();
    const std::string subject = MailSubjectOfLine(ReadMailLine(desk, tree, i));
    s.List2.AddItem("(" + IndexText(i) + ") " + subject);
    file += "\n\t\x8B" + IndexText(i) + "\x9B " + subject + "\r\n";
    s.Label22.caption =
        "Building Mail List... (Mail " + IndexText(i) + " of " + IndexText(count) + ")";
  }
  const FileTrouble trouble = ReplaceWorkingFile(engine.DataFile("zorv.tmp"), file,
                                                 engine.WorkingFileReplacement());
  if (trouble.failed()) desk.front_end.Note("The mail list file " + trouble.why + ".");

  s.Label21.caption = "                 Mail list ready..Hit Start";
  Pause(desk, 0.6);
  s.Label6.visible = true;
  s.Label7.visible = true;
  s.Label21.visible = false;
  desk.windows.ShowWindow(FindMailbox(desk, engine.menu.CheckedMailSource()), kSwShowMinimized);
}

}  // namespace zorv
