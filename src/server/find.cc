#include "server/find.h"

#include <cstdint>
#include <sstream>
#include <string>

#include "client/chat_room.h"
#include "client/window_actions.h"
#include "platform/text.h"
#include "server/delivery_checks.h"
#include "server/mail_banner.h"
#include "server/mail_composer.h"
#include "server/engine.h"
#include "server/engine_observer.h"
#include "server/mail_list_search.h"
#include "server/member_commands.h"
#include "server/part_mailing.h"
#include "server/queue_edits.h"
#include "server/robot_texts.h"
#include "server/working_file.h"

namespace zorv {
namespace {


struct FindRequest {
  std::string name;
  std::string term;
};

FindRequest ParseFindRequest(const std::string& head) {
  const std::size_t semicolon = head.find(';');
  if (semicolon == std::string::npos) return {head, {}};
  return {head.substr(0, semicolon), UpperCp1252(head.substr(semicolon + 1))};
}

void Complete(Engine& engine, RunMark mark, const FindRequest& request) {
  if (!SameRun(engine, mark)) return;
  engine.server.List1.AddItem(request.name + " - FIND " + request.term);
  const std::string entry = engine.server.List5.List(0);
  if (RemoveHead(engine, mark, engine.server.List5)) {
    ReportEnded(engine, RequestKind::kFind, entry, RequestEnd::kServed);
  }
}

// A wait for the client that gave up drops the search; one ended by Stop keeps it.
TickFlow WaitEnded(Engine& engine, RunMark mark, SendOutcome outcome, const FindRequest& request,
                   std::string_view what) {
  if (outcome == SendOutcome::kGaveUp) {
    engine.desk.front_end.Note("The search of " + request.name + " was dropped: " + std::string(what));
    const std::string entry = engine.server.List5.List(0);
    if (RemoveHead(engine, mark, engine.server.List5)) {
      ReportEnded(engine, RequestKind::kFind, entry, RequestEnd::kDropped, what);
    }
  }
  return TickFlow::kEndTick;
}

// Results that could not be written whole are not mailed: the member hears they were not
// sent and the search is dropped.
TickFlow NotWritten(Engine& engine, RunMark mark, const FindRequest& request) {
  TellMember(engine, request.name,
             "results for \x95" + LowerCp1252(request.term) + "\x95 were not sent");
  RemoveHead(engine, mark, engine.server.List5);
  return TickFlow::kEndTick;
}

}  // namespace

TickFlow ServeFindRequest(Engine& engine) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  if (s.List5.ListCount() == 0) return TickFlow::kGoOn;

  const RunMark mark = MarkRun(engine);
  const FindRequest request = ParseFindRequest(s.List5.List(0));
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
  const FileTrouble trouble = ReplaceWorkingFile(engine.DataFile("zorv1.tmp"), results_file);
  if (trouble.failed()) {
    desk.front_end.Note("The search results file " + trouble.why + ".");
    if (found) return NotWritten(engine, mark, request);
  }
  if (!found) {
    SendChatLine(desk, s.Text3.text + " " + LowerCp1252(request.name) + " results for \x95" +
                        LowerCp1252(request.term) + "\x95 wasn't found");
    Complete(engine, mark, request);
    return TickFlow::kEndTick;
  }

  int part = 1;
  std::int64_t position = 1;
  for (;;) {
    // Once a part is out the search is finished, Stop or not.
    const ComposedMail mail = ComposeNewMail(engine, request.name, ComposeWindowState::kNormal,
                                             part > 1 ? AfterStop::kFinish : AfterStop::kGiveUp);
    if (mail.result != WaitResult::kFound) {
      return WaitEnded(
          engine, mark, mail.result == WaitResult::kGaveUp ? SendOutcome::kGaveUp : SendOutcome::kStopped,
          request, "the client did not open a compose window.");
    }
    std::istringstream results(results_file);
    const bool numbered = StreamLength(results) > static_cast<std::int64_t>(kPartLimit);
    const std::string subject =
        std::string(kEmblem) + " " + kServerName +
        (numbered ? " results \x95" + IndexText(part) + "\x95" : std::string("  \x95results\x95"));
    ++part;
    const MailPart text = ReadMailPart(results, position);
    const SendWatch watch = SendMailPart(engine, mail, subject, header + LowerCp1252(text.text));
    if (watch.outcome == SendOutcome::kGaveUp) {
      CloseUnsentPart(engine, watch.window);
      return WaitEnded(engine, mark, watch.outcome, request,
                       "the client did not finish sending the results.");
    }
    if (watch.outcome == SendOutcome::kStopped) return TickFlow::kEndTick;
    if (watch.outcome == SendOutcome::kClientGone) {
      // Still queued: served when the client is back, dropped if it does not come.
      desk.front_end.Note("The client went away before it had sent the results for " +
                          request.name + ".");
      return TickFlow::kEndTick;
    }
    if (watch.outcome == SendOutcome::kErrorWindow) {
      const std::string blocked = BlockedNameFromError(ReadErrorText(desk));
      DismissErrorWindow(engine);
      CloseRefusedPart(engine, watch.window);
      SendChatLine(desk,
                   s.Text3.text + " " + LowerCp1252(blocked) + " \x8B- mailbox is full - blocked");
      const std::string entry = s.List5.List(0);
      if (RemoveHead(engine, mark, s.List5)) {
        ReportEnded(engine, RequestKind::kFind, entry, RequestEnd::kFull);
      }
      return TickFlow::kEndTick;
    }
    if (text.last) {
      if (engine.menu.Notchat.checked) {
        SendChatLine(desk, s.Text3.text + " " + LowerCp1252(request.name) +
                            " results \x95"
                            "found\x95 check mail");
      }
      break;
    }
    position += static_cast<std::int64_t>(text.text.size());
  }
  Complete(engine, mark, request);
  return TickFlow::kGoOn;
}

}  // namespace zorv
