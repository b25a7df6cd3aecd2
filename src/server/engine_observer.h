#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct Engine;

// The three queues' requests: SEND (List3), the mail list (List4), find (List5).
enum class RequestKind { kSend, kList, kFind };
// How a queued request left its queue.
enum class RequestEnd { kServed, kDead, kFull, kDropped, kTakenBack, kCleared };

// What the engine tells whoever watches its work (a journal, a status page): requests
// heard, the moment a mail is about to go, and each request's end. Every call comes on the
// loop, before the engine acts on what it reports, and must not wait or touch the client.
class EngineObserver {
 public:
  virtual ~EngineObserver() = default;

  // A member's request. `refused` is empty when it goes into its queue (told just before
  // the entry is added), else why it does not ("banned", "already queued", ...).
  virtual void RequestHeard(RequestKind kind, std::string_view member, std::string_view argument,
                            std::string_view refused) = 0;
  // The SEND entry `entry` (as List3 holds it) is about to be sent: Send is clicked next.
  virtual void SendClicking(std::string_view entry) = 0;
  // A part of the mail list (kList, to the members `entries`) or of a search's results
  // (kFind, the one entry) is about to be sent: Send is clicked next.
  virtual void PartClicking(RequestKind kind, const std::vector<std::string>& entries) {
    static_cast<void>(kind);
    static_cast<void>(entries);
  }
  // `entry` (as its queue held it) has left its queue, served or not; `reason` says more
  // for a dropped one.
  virtual void RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                            std::string_view reason) = 0;
  // Start began a new run: the queues were emptied just now.
  virtual void RunBegun() = 0;
};

// How the SEND the serving section is at ended so far; told once, when the section ends.
struct SendVerdict {
  bool set = false;
  RequestEnd end = RequestEnd::kServed;
  std::string reason;
};

// The text a request's entry has in its queue: "Name - SEND 3", "Name", "Name;TERM".
std::string QueueEntryText(RequestKind kind, std::string_view member, std::string_view argument);
// "send", "list", "find"; and "served", "dead", "full", "dropped", "taken_back", "cleared".
std::string_view RequestKindName(RequestKind kind);
std::string_view RequestEndName(RequestEnd end);

// The engine's calls to its observer, each doing nothing when there is none.
void ReportHeard(Engine& engine, RequestKind kind, std::string_view member,
                 std::string_view argument, std::string_view refused = {});
void ReportSendClicking(Engine& engine);
void ReportPartClicking(Engine& engine, RequestKind kind, const std::vector<std::string>& entries);
void ReportEnded(Engine& engine, RequestKind kind, std::string_view entry, RequestEnd end,
                 std::string_view reason = {});
// A member's line that the engine will not look at (banned, flooding), reported as a
// refused request when it is one: `text` is what the member said.
void ReportIgnoredLine(Engine& engine, std::string_view member, std::string_view text,
                       std::string_view why);
// Sets the verdict on the SEND in service (a later one replaces an earlier one).
void SetSendVerdict(Engine& engine, RequestEnd end, std::string_view reason = {});

}  // namespace zorv
