#include "server/list_mailing.h"
#include "server/engine_observer.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client/chat_room.h"
#include "client/error_window.h"
#include "client/window_actions.h"
#include "platform/screen_name.h"
#include "platform/text.h"
#include "server/delivery_checks.h"
#include "server/engine.h"
#include "server/mail_banner.h"
#include "server/mail_composer.h"
#include "server/part_mailing.h"
#include "server/queue_edits.h"
#include "server/queue_entries.h"
#include "server/robot_texts.h"
#include "server/server_state.h"
#include "server/working_file.h"

namespace zorv {
namespace {

constexpr int kAnnouncedMembers = 30;

// "•§• òrmvàlè fìnàl sèrvèr mail list", then " •" + part + "•" when the list takes several.
std::string ListSubject(bool numbered, int part) {
  const std::string subject = std::string(kEmblem) + " " + kServerName + " mail list";
  return numbered ? subject + " \x95" + IndexText(part) + "\x95" : subject;
}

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
void PutOff(Engine& engine, std::string_view why) {
  engine.desk.front_end.Note("The mail list was not sent: " + std::string(why));
  RestartListCountdown(engine);
}

// The list file could not be read: said once for each cause, not at every tick that
// finds it so.
void PutOffForFile(Engine& engine, const FileTrouble& trouble) {
  if (trouble.why != engine.list_file_trouble) {
    engine.list_file_trouble = trouble.why;
    engine.desk.front_end.Note("The mail list was not sent: its file " + trouble.why + ".");
  }
  RestartListCountdown(engine);
}

// The client's Error window after a list part: every waiting member named in it leaves
// List4, the window and the compose window are closed. Returns how many left.
int DropFullMailboxes(Engine& engine, Hwnd compose_window, Hwnd error) {
  Desktop& desk = engine.desk;
  ListBox& queue = engine.server.List4;
  Pause(desk, 0.001);
  const std::vector<std::string> full = NamesInFullMailboxError(ReadErrorText(desk, error));
  const Hwnd ok = FindErrorOkButton(desk, error);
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

// What became of one part of the list.
enum class PartFate {
  kSent,    // the client took it
  kResend,  // members with full mailboxes left the queue: the others get the part again
  kEnded,   // the mailing ends here, and the tick with it
};

// Mails the part of the list file that is due to `recipients` in a minimised compose
// window; `text` is the part read.
PartFate MailListPart(Engine& engine, const std::filesystem::path& path,
                      const std::vector<std::string>& batch, const PartCursor& cursor,
                      MailPart& text) {
  const std::string recipients = Join(batch, ", ");
  const FileBytes read = ReadWorkingFile(path);
  if (!read.bytes) {
    PutOffForFile(engine, read.trouble);
    return PartFate::kEnded;
  }
  engine.list_file_trouble.clear();
  std::istringstream file(*read.bytes);
  const ComposedMail mail =
      ComposeNewMail(engine, recipients, ComposeWindowState::kMinimized, cursor.after_stop());
  if (mail.result == WaitResult::kStopped) return PartFate::kEnded;
  if (mail.result != WaitResult::kFound) {
    PutOff(engine, "no compose window.");
    return PartFate::kEnded;
  }
  const bool numbered = PartCursor::Numbered(file);
  text = cursor.Read(file);
  ReportPartClicking(engine, RequestKind::kList, batch);
  const SendWatch watch =
      SendMailPart(engine, mail, ListSubject(numbered, cursor.number()),
                   BuildMailBanner(engine, RequestLine::kOmit, BannerEnding::kPlain) + text.text);
  switch (watch.outcome) {
    case SendOutcome::kWindowGone:
    case SendOutcome::kDeadMailBox:
      return PartFate::kSent;
    case SendOutcome::kGaveUp:
      NoteStillSending(engine, "part" + IndexText(cursor.number()) + " of the mail list");
      return PartFate::kSent;
    case SendOutcome::kStopped:
      return PartFate::kEnded;
    case SendOutcome::kClientGone:
      PutOff(engine, "the client went away before it was sent.");
      return PartFate::kEnded;
    case SendOutcome::kErrorWindow:
      // Nobody named in the error was waiting: sending again would meet the same error.
      if (DropFullMailboxes(engine, watch.window, watch.answer) == 0) {
        PutOff(engine, "the client refused it for a full mailbox of nobody waiting.");
        return PartFate::kEnded;
      }
      return PartFate::kResend;
  }
  return PartFate::kEnded;
}

// After part `text` went out to `batch`: the last part moves the batch's own members from
// the queue to the completed log (whatever the operator clicked away or the room added
// meanwhile; a later run's queue is not this mailing's), and the room is told. Returns
// whether the next part follows.
bool AfterListPart(Engine& engine, RunMark mark, const std::vector<std::string>& batch,
                   PartCursor& cursor, const MailPart& text) {
  ServerWindow& s = engine.server;
  if (text.last && SameRun(engine, mark)) {
    for (const std::string& member : batch) {
      if (RemoveFirstEqual(s.List4, member)) {
        ReportEnded(engine, RequestKind::kList, member, RequestEnd::kServed);
        s.List1.AddItem(SendEntry{member, "LIST"}.Format());
      }
    }
  }
  AnnouncePart(engine, batch, cursor.number());
  if (text.last && batch.size() >= 4 && batch.size() <= 29) return false;
  if (!text.last) {
    cursor.Advance(text);
    return true;
  }
  RefreshStatusCounters(engine);
  RestartListCountdown(engine);
  return false;
}

// The mailing stopped at `cursor` after parts went out to `batch`: kept for the next
// countdown. One that stopped at its first part is simply mailed again.
void KeepMailingLeft(Engine& engine, RunMark mark, const std::vector<std::string>& batch,
                     const PartCursor& cursor, const std::filesystem::path& path) {
  if (cursor.number() == 1 || !SameRun(engine, mark)) return;
  const FileBytes read = ReadWorkingFile(path);
  if (!read.bytes) return;
  engine.list_mailing_left = {batch, cursor.number(), cursor.position(), engine.run,
                              SentPartsHash(*read.bytes, cursor.position())};
}

// The batch of a mailing left part of the way, those of it still waiting, with `cursor`
// at the part it stopped at; empty when there is none to finish (it is forgotten then).
std::vector<std::string> TakeMailingLeft(Engine& engine, const std::filesystem::path& path,
                                         PartCursor& cursor) {
  PartsLeft left = std::move(engine.list_mailing_left);
  engine.list_mailing_left = {};
  if (left.for_whom.empty() || left.run != engine.run) return {};
  const FileBytes read = ReadWorkingFile(path);
  if (!read.bytes || static_cast<std::int64_t>(read.bytes->size()) < left.position ||
      SentPartsHash(*read.bytes, left.position) != left.sent_hash) {
    return {};
  }
  const std::vector<std::string>& waiting = engine.server.List4.items();
  std::vector<std::string> batch;
  for (const std::string& member : left.for_whom) {
    if (std::find(waiting.begin(), waiting.end(), member) != waiting.end()) batch.push_back(member);
  }
  if (!batch.empty()) cursor = PartCursor(left.part, left.position);
  return batch;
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
  PartCursor cursor;
  const std::filesystem::path path = engine.DataFile("zorv.tmp");
  // A mailing left part of the way goes on where it stopped, to its own batch; those who
  // asked meanwhile get the whole list after it, not a list period later.
  std::vector<std::string> resumed = TakeMailingLeft(engine, path, cursor);
  // Each batch is everybody waiting; a part sent again after full mailboxes goes to a new
  // batch of those left.
  for (;;) {
    if (s.List4.ListCount() == 0) {
      RestartListCountdown(engine);
      return TickFlow::kEndTick;
    }
    const bool resuming = !resumed.empty();
    const std::vector<std::string> batch = resuming ? resumed : s.List4.items();
    resumed.clear();
    RefreshListWaitingLabel(engine);
    for (;;) {
      MailPart text;
      const PartFate fate = MailListPart(engine, path, batch, cursor, text);
      if (fate == PartFate::kEnded) {
        KeepMailingLeft(engine, mark, batch, cursor, path);
        return TickFlow::kEndTick;
      }
      if (fate == PartFate::kResend) break;
      if (AfterListPart(engine, mark, batch, cursor, text)) continue;
      if (!resuming || !text.last || !SameRun(engine, mark) || s.List4.ListCount() == 0) {
        return TickFlow::kEndTick;
      }
      cursor = PartCursor();
      break;
    }
  }
}

}  // namespace zorv
