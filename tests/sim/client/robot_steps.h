#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "client/platform.h"

namespace zorv::robot_steps {

// The robot's serving steps on the chat client, as test drivers: the same window lookups,
// messages and pauses as the robot's, with the little of the robot's state they need kept
// in plain containers. Every polling wait goes through EventLoop::Wait with a limit from
// the settings; a step whose wait gives up ends at once with kGaveUp.

enum class MailSource { kFlashMail, kNewMail };       // itemFlashMail / itemNewMail
enum class Notify { kChat, kInstantMessage, kNone };  // Notchat / itemIM / neither
enum class Minimise { kNo, kYes };

enum class Outcome {
  kDone,         // served, or nothing to do
  kRefused,      // a SEND argument out of range: dropped without a word
  kDeadMail,     // "That message is no longer available."
  kMailboxFull,  // the client's "Error" window
  kStopped,      // the step ended early as the robot's does (no client, not signed on, ...)
  kGaveUp,       // a wait ran out
};
// For test messages.
void PrintTo(Outcome outcome, std::ostream* os);

// What the steps read and write of the robot's state.
struct ServerState {
  MailSource source = MailSource::kFlashMail;
  Notify notify = Notify::kChat;
  std::string screen_name = "ZorvBot";
  std::string decoration = "\x95\xA7\x95";      // Text3
  std::string closing = "sent Check your box";  // Text2
  std::string disclaimer = " Disclaimer";       // Text1
  std::string home_page = "http://www.example.com/zorv/";
  std::vector<std::string> mail_list;  // List2: "(" + index + ") " + subject
  std::string mail_list_file;          // the text of the mail list file
  std::deque<std::string> send_queue;  // List3: name + " - SEND " + argument
  std::deque<std::string> list_queue;  // List4: names
  std::deque<std::string> find_queue;  // List5: name + ";" + term in upper case
  std::vector<std::string> completed;  // List1
  int requests_served = 0;             // the count of List13
  std::string request;                 // Label2
  // Shows the mail-load prompt (New Mail); the operator's click on it sets MailLoaded.
  std::function<void()> show_mail_load_prompt;
};

// The most bytes of list text one mail carries.
inline constexpr std::size_t kPartLimit = 28900;

// The ending of a mail banner.
enum class BannerEnding { kServe, kList, kFind };
// The block that opens every mail the robot writes. `with_request` adds the request line
// (the forward's banner); `find_term` is the search term for kFind.
std::string MailBanner(const ServerState& s, bool with_request, BannerEnding ending,
                       std::string_view find_term = {});

// The mail list from the mailbox the source names: the menu command, the wait for the
// window (FlashMail) or for MailLoaded (New Mail), every line of its "_AOL_TREE", and
// the window minimised at the end. Fills mail_list and mail_list_file.
Outcome BuildMailList(Platform& p, ServerState& s);

// The SEND section for the head of send_queue: select, open, forward, fill, send, the two
// dead-mail looks, the member-profile commands, the Keep click (New Mail), the
// notification, the delivery wait and the closing dead-mail look.
Outcome ServeSendRequest(Platform& p, ServerState& s);

enum class CloseBox { kNo, kYes };
// Looks for the client's message box; when it says the mail is no longer available,
// presses OK (closing the box too with kYes) and tells the room. `spacing` goes between
// the name and the index.
bool CheckDeadMail(Platform& p, const ServerState& s, std::string_view name,
                   double pause_before_read, double pause_before_ok, std::string_view spacing,
                   CloseBox close_box);

// Waits until the frame has no "Subject:" window or has an "Error" one; on an error, the
// blocked name is read from it, OK is clicked until it is gone, the mail window is
// closed and the room is told. Removes the head of send_queue when `served` is false.
Outcome WaitForDelivery(Platform& p, ServerState& s, bool served);

struct ComposeWindow {
  Hwnd window = kNoWindow;
  Hwnd subject = kNoWindow;
  Hwnd body = kNoWindow;
};
// Opens "Compose Mail" and fills in the recipients; window 0 when it never opened.
ComposeWindow ComposeNewMail(Platform& p, std::string_view recipients, Minimise minimise);
void SendComposedMail(Platform& p, const ComposeWindow& compose);

// A part of a text as the robot cuts it: at most kPartLimit bytes ending at a line end.
struct MailPart {
  std::string text;
  bool last = false;
};
MailPart ReadMailPart(std::string_view file, std::size_t position);

// The list section once the countdown reads "0": the list to everyone in list_queue, in
// parts, dropping the members the client names as full and sending the part again.
Outcome ServeListMailing(Platform& p, ServerState& s);
// The find section for the head of find_queue.
Outcome ServeFindRequest(Platform& p, ServerState& s);

// The housekeeping tick: closes "Get a Member's Profile" under the frame's "MDIClient".
void CloseProfileWindow(Platform& p);
// "Kill wait": the About box opened with the first item containing "&About America
// Online", waited for as a top-level "_aol_modal" and closed.
Outcome KillWait(Platform& p);
// What "Exit" does to the client: closes the mailbox window of the source.
void CloseMailboxOnExit(Platform& p, MailSource source);

// The room buster window: its timer closes every "america Online" box from the moment
// it loads until it goes.
class RoomBuster {
 public:
  explicit RoomBuster(Platform& p);
  RoomBuster(const RoomBuster&) = delete;
  RoomBuster& operator=(const RoomBuster&) = delete;
  ~RoomBuster();

  // Start with a room name: leaves the room, plants "Jalo" with the private-room link
  // through "Favorite Places", and runs it until a chat room is open (kDone) or the
  // window wait limit has passed (kGaveUp).
  Outcome Start(std::string_view room);
  // The attempts of the last bust (the counter before it went back to "0").
  int attempts() const { return attempts_; }

 private:
  Platform& p_;
  TimerId timer_;
  int attempts_ = 0;
};

}  // namespace zorv::robot_steps
