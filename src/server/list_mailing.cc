#include "server/list_mailing.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client/chat_room.h"
#include "client/document_windows.h"
#include "client/window_actions.h"
#include "client/window_locator.h"
#include "client/window_search.h"
#include "platform/screen_name.h"
#include "platform/text.h"
#include "server/delivery_checks.h"
#include "server/engine.h"
#include "server/mail_banner.h"
#include "server/mail_composer.h"
#include "server/member_names.h"
#include "server/part_mailing.h"
#include "server/queue_edits.h"
#include "server/engine_observer.h"
#include "server/robot_texts.h"
#include "server/server_state.h"
#include "server/working_file.h"

namespace zorv {
namespace {

constexpr int kAnnouncedMembers = 30;

// "•§• òrmvàlè fìnàl sèrvèr mail list".
std::string ListSubject() { return std::string(kEmblem) + " " + kServerName + " mail list"; }

std::string Join(const std::vector<std::string>& names, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += separator;
    joined += names[i];
  }
  return joined;
}

// One line for up to three members; otherwise, after a pause, one line per group of three
// of the first thirty, with a longer pause after the 6th, the 18th and the 30th.
void AnnouncePart(Engine& engine, const std::vector<std::string>& batch, int part) {
  Desktop& desk = engine.desk;
  const std::string tail =
      " list \x95" + IndexText(part) + "\x95 " + LowerCp1252(engine.server.Text2.text);
  const std::string& decoration = engine.server.Text3.text;
  if (batch.size() <= 3) {
    SendChatLine(desk, decoration + " " + LowerCp1252(Join(batch, ", ")) + tail);
    return;
  }
  Pause(desk, 2);
  const std::size_t announced = std::min<std::size_t>(batch.size(), kAnnouncedMembers);
  for (std::size_t first = 0; first < announced; first += 3) {
    const std::size_t end = std::min(first + 3, announced);
    const std::vector<std::string> group(batch.begin() + static_cast<std::ptrdiff_t>(first),
                                         batch.begin() + static_cast<std::ptrdiff_t>(end));
    SendChatLine(desk, decoration + " " + LowerCp1252(Join(group, "-")) + tail);
    if (end == 6 || end == 18 || end == 30) Pause(desk, 5);
  }
}

// A mailing that could not go on: the members stay queued for the next countdown.
TickFlow PutOff(Engine& engine, std::string_view why) {
  engine.desk.front_end.Note("The mail list was not sent: " + std::string(why));
  RestartListCountdown(engine);
  return TickFlow::kEndTick;
}

// The list file could not be read: said once for each cause, not at every tick that
// finds it so.
TickFlow PutOffForFile(Engine& engine, const FileTrouble& trouble) {
  if (trouble.why != engine.list_file_trouble) {
    engine.list_file_trouble = trouble.why;
    engine.desk.front_end.Note("The mail list was not sent: its file " + trouble.why + ".");
  }
  RestartListCountdown(engine);
  return TickFlow::kEndTick;
}

// The client's Error window after a list part: every waiting member named in it leaves
// List4, the window and the compose window are closed. Returns how many left.
int DropFullMailboxes(Engine& engine, Hwnd compose_window) {
  Desktop& desk = engine.desk;
  ListBox& queue = engine.server.List4;
  const Hwnd error = FindDocument(desk, "Error");
  Pause(desk, 0.001);
  const std::vector<std::string> full = NamesInFullMailboxError(
      ReadWindowText(desk, findchildbyclass(desk.windows, error, "_AOL_View")));
  const Hwnd ok = FindLabel(desk, error, "OK");
  int dropped = 0;
  const std::vector<std::string> waiting = queue.items();
  for (const std::string& member : waiting) {
    const bool named = std::any_of(full.begin(), full.end(), [&](const std::string& name) {
      return SameScreenName(name, member);
    });
    if (named && RemoveFirstEqual(queue, member)) {
      ReportEnded(engine, RequestKind::kList, member, RequestEnd::kFull);
      ++dropped;
    }
    desk.windows.SendMessage(ok, kWmLButtonDown, 0, 0);
    desk.windows.SendMessage(ok, kWmLButtonUp, 0, 0);
    Pause(desk, 0.2);
  }
  SendWindowClose(desk, error);
  CloseRefusedPart(engine, compose_window);
  return dropped;
}

}  // namespace

void RestartListCountdown(Engine& engine) {
  MenuForm& menu = engine.menu;
  MenuItem* minutes[] = {&menu.min1, &menu.min2, &menu.min3, &menu.min4, &menu.min5};
  for (int i = 0; i < 5; ++i) {
    if (minutes[i]->checked) {
      engine.server.Label25.caption = std::to_string(i + 1);
      return;
    }
  }
}

TickFlow ServeListMailing(Engine& engine) {
  ServerWindow& s = engine.server;
  if (s.Label25.caption == "-1") {
    RestartListCountdown(engine);
    return TickFlow::kEndTick;
  }
  if (s.Label25.caption != "0") return TickFlow::kGoOn;

  const RunMark mark = MarkRun(engine);
  int part = 1;
  std::int64_t position = 1;
  const std::filesystem::path path = engine.DataFile("zorv.tmp");
  for (;;) {
    if (s.List4.ListCount() == 0) {
      RestartListCountdown(engine);
      return TickFlow::kEndTick;
    }
    const std::vector<std::string> batch = s.List4.items();
    RefreshListWaitingLabel(engine);
    const std::string recipients = Join(batch, ", ");

    bool resend = false;
    while (!resend) {
      const FileBytes read = ReadWorkingFile(path);
      if (!read.bytes) return PutOffForFile(engine, read.trouble);
      engine.list_file_trouble.clear();
      std::istringstream file(*read.bytes);
      // Once a part is out the mailing is finished, Stop or not: its members are marked
      // as served with the list for this run and could not ask for it again.
      const ComposedMail mail = ComposeNewMail(engine, recipients, ComposeWindowState::kMinimized,
                                               part > 1 ? AfterStop::kFinish : AfterStop::kGiveUp);
      if (mail.result == WaitResult::kStopped) return TickFlow::kEndTick;
      if (mail.result != WaitResult::kFound) return PutOff(engine, "no compose window.");

      const bool numbered = StreamLength(file) > static_cast<std::int64_t>(kPartLimit);
      const MailPart text = ReadMailPart(file, position);
      const SendWatch watch = SendMailPart(
          engine, mail,
          numbered ? ListSubject() + " \x95" + IndexText(part) + "\x95" : ListSubject(),
          BuildMailBanner(engine, RequestLine::kOmit, BannerEnding::kPlain) + text.text);
      switch (watch.outcome) {
        case SendOutcome::kWindowGone:
        case SendOutcome::kDeadMailBox:
          break;
        case SendOutcome::kStopped:
          return TickFlow::kEndTick;
        case SendOutcome::kClientGone:
          return PutOff(engine, "the client went away before it was sent.");
        case SendOutcome::kGaveUp:
          CloseUnsentPart(engine, watch.window);
          return PutOff(engine, "the client did not finish sending it in time.");
        case SendOutcome::kErrorWindow:
          // Nobody named in the error was waiting: sending again would meet the same error.
          if (DropFullMailboxes(engine, watch.window) == 0) {
            return PutOff(engine, "the client refused it for a full mailbox of nobody waiting.");
          }
          resend = true;
          continue;
      }

      // The batch's own members leave the queue, whatever the operator clicked away or
      // the room added meanwhile; a later run's queue is not this mailing's.
      if (text.last && SameRun(engine, mark)) {
        for (const std::string& member : batch) {
          if (RemoveFirstEqual(s.List4, member)) {
            ReportEnded(engine, RequestKind::kList, member, RequestEnd::kServed);
            s.List1.AddItem(member + " - SEND LIST");
          }
        }
      }
      AnnouncePart(engine, batch, part);
      if (text.last && batch.size() >= 4 && batch.size() <= 29) return TickFlow::kEndTick;
      if (!text.last) {
        ++part;
        position += static_cast<std::int64_t>(text.text.size());
        continue;
      }
      RefreshStatusCounters(engine);
      RestartListCountdown(engine);
      return TickFlow::kEndTick;
    }
  }
}

}  // namespace zorv
