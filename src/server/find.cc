#include "server/find.h"
#include "server/engine_observer.h"

#include <sstream>
#include <string>

#include "client/chat_room.h"
#include "client/window_actions.h"
#include "platform/text.h"
#include "server/delivery_checks.h"
#include "server/mail_banner.h"
#include "server/mail_composer.h"
#include "server/engine.h"
#include "server/mail_list_search.h"
#include "server/member_commands.h"
#include "server/part_mailing.h"
#include "server/queue_edits.h"
#include "server/queue_entries.h"
#include "server/robot_texts.h"
#include "server/working_file.h"

namespace zorv {
namespace {

// The head of the find queue, its term in upper case.
FindEntry ReadFindRequest(const std::string& head) {
  FindEntry request = FindEntry::Parse(head);
  request.term = UpperCp1252(request.term);
  return request;
}

// Takes the search the section is at off the find queue and tells the observer how it ended.
void EndServedFind(Engine& engine, RunMark mark, RequestEnd end, std::string_view reason = {}) {
  const std::string entry = engine.find_in_service;
  if (RemoveServedFind(engine, mark)) ReportEnded(engine, RequestKind::kFind, entry, end, reason);
}

void Complete(Engine& engine, RunMark mark, const FindEntry& request) {
  if (!SameRun(engine, mark)) return;
  engine.server.List1.AddItem(request.Completed());
  EndServedFind(engine, mark, RequestEnd::kServed);
}

// A wait for the client that gave up drops the search (the rest of it, when parts have
// gone out); one ended by Stop keeps it.
void WaitEnded(Engine& engine, RunMark mark, SendOutcome outcome, const FindEntry& request,
               std::string_view what, int part = 1) {
  if (outcome == SendOutcome::kGaveUp) {
    engine.desk.front_end.Note(
        (part > 1 ? "The rest of the search results for " + request.member + " (from part" +
                        IndexText(part) + ") was dropped: "
                  : "The search of " + request.member + " was dropped: ") +
        std::string(what));
    EndServedFind(engine, mark, RequestEnd::kDropped, what);
  }
}

// Where the results of the search being served start: at the part a mailing of the same
// results stopped at, when it was this search's; else at the first.
PartCursor ResultsCursor(Engine& engine, const std::string& results_file) {
  PartsLeft left = std::move(engine.find_left);
  engine.find_left = {};
  if (left.for_whom.size() == 1 && left.for_whom[0] == engine.find_in_service &&
      left.run == engine.run && left.sent_hash == SentPartsHash(results_file, left.position)) {
    return PartCursor(left.part, left.position);
  }
  return {};
}

// The search stays queued after parts of its results went out: they are not mailed again.
void KeepResultsLeft(Engine& engine, RunMark mark, const PartCursor& cursor,
                     const std::string& results_file) {
  if (cursor.number() == 1 || !SameRun(engine, mark)) return;
  engine.find_left = {{engine.find_in_service}, cursor.number(), cursor.position(), engine.run,
                      SentPartsHash(results_file, cursor.position())};
}

std::string ResultsSubject(int part, bool numbered) {
  return std::string(kEmblem) + " " + kServerName +
         (numbered ? " results \x95" + IndexText(part) + "\x95" : std::string("  \x95results\x95"));
}

// A part of the results that the client did not send: the search is dropped when the
// client refused it for a full mailbox, and stays queued after Stop or when the client
// went away (served when it is back, dropped if it does not come).
void PartNotSent(Engine& engine, RunMark mark, const FindEntry& request, const SendWatch& watch) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  switch (watch.outcome) {
    case SendOutcome::kClientGone:
      desk.front_end.Note("The client went away before it had sent the results for " +
                          request.member + ".");
      return;
    case SendOutcome::kErrorWindow: {
      const std::string blocked = BlockedName(desk, watch.answer);
      DismissErrorWindow(engine, watch.answer);
      CloseRefusedPart(engine, watch.window);
      SendChatLine(desk,
                   s.Text3.text + " " + LowerCp1252(blocked) + " \x8B- mailbox is full - blocked");
      EndServedFind(engine, mark, RequestEnd::kFull);
      return;
    }
    case SendOutcome::kStopped:
    case SendOutcome::kWindowGone:
    case SendOutcome::kDeadMailBox:
    case SendOutcome::kGaveUp:
      return;
  }
}

// Mails the results file's text to the member, part after part, each in a compose window
// of its own, the results in lower case after `header`. Returns whether every part went out.
bool MailResults(Engine& engine, RunMark mark, const FindEntry& request,
                 const std::string& results_file, const std::string& header) {
  PartCursor cursor = ResultsCursor(engine, results_file);
  for (;;) {
    const ComposedMail mail = ComposeNewMail(engine, request.member, ComposeWindowState::kNormal,
                                             cursor.after_stop());
    if (mail.result != WaitResult::kFound) {
      WaitEnded(engine, mark,
                mail.result == WaitResult::kGaveUp ? SendOutcome::kGaveUp : SendOutcome::kStopped,
                request, "the client did not open a compose window.", cursor.number());
      if (mail.result != WaitResult::kGaveUp) KeepResultsLeft(engine, mark, cursor, results_file);
      return false;
    }
    std::istringstream results(results_file);
    const std::string subject = ResultsSubject(cursor.number(), PartCursor::Numbered(results));
    const MailPart text = cursor.Read(results);
    ReportPartClicking(engine, RequestKind::kFind, {engine.find_in_service});
    const SendWatch watch = SendMailPart(engine, mail, subject, header + LowerCp1252(text.text));
    if (!PartWentOut(watch.outcome)) {
      PartNotSent(engine, mark, request, watch);
      if (watch.outcome != SendOutcome::kErrorWindow) {
        KeepResultsLeft(engine, mark, cursor, results_file);
      }
      return false;
    }
    if (watch.outcome == SendOutcome::kGaveUp) {
      NoteStillSending(engine, "the search results for " + request.member);
    }
    if (text.last) return true;
    cursor.Advance(text);
  }
}

// Results that could not be written whole are not mailed: the member hears they were not
// sent and the search is dropped.
TickFlow NotWritten(Engine& engine, RunMark mark, const FindEntry& request) {
  TellMember(engine, request.member,
             "results for \x95" + LowerCp1252(request.term) + "\x95 were not sent");
  EndServedFind(engine, mark, RequestEnd::kDropped, "the results could not be written");
  return TickFlow::kEndTick;
}

}  // namespace

TickFlow ServeFindRequest(Engine& engine) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  if (s.List5.ListCount() == 0) return TickFlow::kGoOn;

  const RunMark mark = MarkRun(engine);
  engine.find_in_service = s.List5.List(0);
  const FindEntry request = ReadFindRequest(engine.find_in_service);
  const std::string header =
      BuildMailBanner(engine, RequestLine::kOmit, BannerEnding::kSearchResults, request.term);

  bool found = false;
  std::string results_file;
  for (std::string_view entry : MailsMatching(s.List2, request.term)) {
    results_file += "\r\n";
    results_file += entry;
    found = true;
  }
  if (found) results_file += "\r\n";
  const FileTrouble trouble = ReplaceWorkingFile(engine.DataFile("zorv1.tmp"), results_file,
                                                 engine.WorkingFileReplacement());
  if (trouble.failed()) {
    desk.front_end.Note("The search results file " + trouble.why + ".");
    if (found) return NotWritten(engine, mark, request);
  }
  if (!found) {
    SendChatLine(desk, s.Text3.text + " " + LowerCp1252(request.member) + " results for \x95" +
                        LowerCp1252(request.term) + "\x95 wasn't found");
    Complete(engine, mark, request);
    return TickFlow::kEndTick;
  }

  if (!MailResults(engine, mark, request, results_file, header)) return TickFlow::kEndTick;
  if (engine.menu.Notchat.checked) {
    SendChatLine(desk, s.Text3.text + " " + LowerCp1252(request.member) +
                           " results \x95"
                           "found\x95 check mail");
  }
  Complete(engine, mark, request);
  return TickFlow::kGoOn;
}

}  // namespace zorv
