#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "client/desktop.h"
#include "platform/event_loop.h"

namespace zorv {

struct Engine;

// The most bytes of file text one mail carries.
inline constexpr std::size_t kPartLimit = 28900;

enum class ComposeWindowState { kNormal, kMinimized };

// The client's compose window and the fields the engine fills in.
struct ComposedMail {
  WaitResult result = WaitResult::kGaveUp;  // kFound: the window is there
  Hwnd window = kNoWindow;
  Hwnd subject = kNoWindow;
  Hwnd body = kNoWindow;
};

// Opens the client's compose window (its menu command), waits for it at most
// the window wait limit (and no longer than serving goes on), minimises it when asked, and
// fills in the recipients. Returns its subject and body fields for the caller to fill.
// When the window does not come, the result says why and the operator has been told of a
// wait that gave up; after Stop nothing is opened, and a window asked for before Stop is
// closed when it comes.
// With AfterStop::kFinish (the later parts of a mailing already under way) Stop neither
// keeps the window from being asked for nor ends the wait for it.
enum class AfterStop { kGiveUp, kFinish };
ComposedMail ComposeNewMail(Engine& engine, std::string_view recipients, ComposeWindowState state,
                            AfterStop after_stop = AfterStop::kGiveUp);

// Clicks the send button of a compose window.
void SendComposedMail(Desktop& desk, Hwnd compose_window);

// One mail-sized part of a text file.
struct MailPart {
  std::string text;
  bool last = true;
};

// The part of `file` (opened in binary) that starts at `position` (from 1): at most
// kPartLimit bytes, cut at a NUL, ending at the last CR LF. It is the last part when it
// reaches the end of the file. A part that holds no CR LF at all (a line longer than
// kPartLimit) is taken as read, so a mailing always moves on.
MailPart ReadMailPart(std::istream& file, std::int64_t position);

// The length in bytes of `file`; 0 when it cannot be read.
std::int64_t StreamLength(std::istream& file);

}  // namespace zorv
