#include "server/find.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/chat_room.h"
#include "client/window_actions.h"
#include "platform/text.h"
#include "server/delivery_checks.h"
#include "server/mail_banner.h"
#include "server/mail_composer.h"
#include "server/mail_list_search.h"
#include "server/engine.h"
#include "server/serving_support.h"

namespace zorv {
namespace {

constexpr std::string_view kServer = "\x95\xA7\x95 \xF2rmv\xE0l\xE8 f\xECn\xE0l s\xE8rv\xE8r";

struct FindRequest {
  std::string name;
  std::string term;
};

FindRequest ParseFindRequest(const std::string& head) {
  const std::size_t semicolon = head.find(';');
  if (semicolon == std::string::npos) return {head, {}};
  return {head.substr(0, semicolon), UpperCp1252(head.substr(semicolon + 1))};
}

void Complete(Engine& engine, const FindRequest& request) {
  engine.server.List1.AddItem(request.name + " - FIND " + request.term);
  engine.server.List5.RemoveItem(0);
}

// A wait for the client that gave up drops the search; one ended by Stop keeps it.
TickFlow WaitEnded(Engine& engine, SendOutcome outcome, const FindRequest& request,
                   std::string_view what) {
  if (outcome == SendOutcome::kGaveUp) {
    engine.desk.front_end.Note("The search of " + request.name + " was dropped: " + std::string(what));
    engine.server.List5.RemoveItem(0);
  }
  return TickFlow::kEndTick;
}

}  // namespace

TickFlow ServeFindRequest(Engine& engine) {
  Desktop& desk = engine.desk;
  ServerWindow& s = engine.server;
  if (s.List5.ListCount() == 0) return TickFlow::kGoOn;

  const FindRequest request = ParseFindRequest(s.List5.List(0));
  const std::string header =
      BuildMailBanner(engine, RequestLine::kOmit, BannerEnding::kSearchResults, request.term);

  const std::filesystem::path path = engine.DataFile("zorv1.tmp");
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  bool found = false;
  {
    std::ofstream results(path, std::ios::binary | std::ios::trunc);
    if (!results)
      desk.front_end.Note("The search results file " + path.string() + " could not be written.");
    for (std::string_view entry : MailsMatching(s.List2, request.term)) {
      results << "\r\n" << entry;
      found = true;
    }
    if (found) results << "\r\n";
  }
  if (!found) {
    SendChatLine(desk, s.Text3.text + " " + LowerCp1252(request.name) + " results for \x95" +
                        LowerCp1252(request.term) + "\x95 wasn't found");
    Complete(engine, request);
    return TickFlow::kEndTick;
  }

  int part = 1;
  std::int64_t position = 1;
  for (;;) {
    const ComposedMail mail = ComposeNewMail(engine, request.name, ComposeWindowState::kNormal);
    if (mail.result != WaitResult::kFound) {
      return WaitEnded(
          engine, mail.result == WaitResult::kGaveUp ? SendOutcome::kGaveUp : SendOutcome::kStopped,
          request, "the client did not open a compose window.");
    }
    std::ifstream results(path, std::ios::binary);
    const bool numbered = StreamLength(results) > static_cast<std::int64_t>(kPartLimit);
    SetWindowText(desk, mail.subject,
                  numbered ? std::string(kServer) + " results \x95" + IndexText(part) + "\x95"
                           : std::string(kServer) + "  \x95results\x95");
    ++part;
    const MailPart text = ReadMailPart(results, position);
    results.close();
    SetWindowText(desk, mail.body, header + LowerCp1252(text.text));
    SendComposedMail(desk, mail.window);

    const SendWatch watch = WaitForSendOutcome(engine, WatchDeadMail::kNo);
    if (watch.outcome == SendOutcome::kGaveUp) {
      SendWindowClose(desk, desk.windows.GetParent(watch.subject_window));
      return WaitEnded(engine, watch.outcome, request,
                       "the client did not finish sending the results.");
    }
    if (watch.outcome == SendOutcome::kStopped) return TickFlow::kEndTick;
    if (watch.outcome == SendOutcome::kErrorWindow) {
      const std::string blocked = BlockedNameFromError(ReadErrorText(desk));
      DismissErrorWindow(engine);
      const Hwnd compose = desk.windows.GetParent(watch.subject_window);
      desk.windows.SetFocus(compose);
      SendWindowClose(desk, compose);
      engine.host.FocusChatConsole();
      SendChatLine(desk,
                   s.Text3.text + " " + LowerCp1252(blocked) + " \x8B- mailbox is full - blocked");
      s.List5.RemoveItem(0);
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
  Complete(engine, request);
  return TickFlow::kGoOn;
}

}  // namespace zorv
