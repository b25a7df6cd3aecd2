#include "server/client_follow.h"

#include <string>

#include "client/chat_room.h"
#include "client/mailbox.h"
#include "client/window_locator.h"
#include "server/engine.h"
#include "server/start_stop.h"

namespace zorv {
namespace {

constexpr std::string_view kClientGone =
    "The chat client has gone; the robot waits for it to run again.";
constexpr std::string_view kClientBack = "The chat client runs again; the robot serves it.";
constexpr std::string_view kOtherClient =
    "Another chat client has started; the robot stays with the one it serves.";
constexpr Duration kOtherLookInterval = std::chrono::seconds(1);

bool ServerStarted(const Engine& engine) { return engine.server.Label11.caption == "1"; }

// Hooks the room while the server runs (a start hooks it otherwise); once the client is
// signed on, opens the mailbox serving reads from, as Get Mail leaves it: minimised.
void ResumeClient(Engine& engine) {
  ClientFollow& follow = engine.follow;
  follow.resume_task = 0;
  if (engine.ended() || follow.resuming.held()) return;
  // Their windows and the mailbox's would mix; the next look posts the resume again.
  if (engine.serving_tick.held() || engine.mail_list_build.held()) return;
  Desktop& desk = engine.desk;
  if (!IsSignedOn(desk)) return;
  const BusyScope::Hold hold(follow.resuming, "ResumeClient");

  if (follow.hook_pending && !ServerStarted(engine)) follow.hook_pending = false;
  if (follow.hook_pending) {
    const Hwnd view = FindRoomTranscript(desk);
    if (view != kNoWindow) {
      AttachChatHook(engine, view);
      follow.hook_pending = false;
    }
  }

  const MailSource source = engine.menu.CheckedMailSource();
  if (follow.mailbox_pending && (engine.server.List2.ListCount() == 0 || source == MailSource::kNone)) {
    follow.mailbox_pending = false;
  }
  if (!follow.mailbox_pending) return;
  const ClientFrameId client = desk.client_binding.bound;
  if (FindMailbox(desk, source) == kNoWindow) OpenMailbox(desk, source);
  const WaitResult opened = desk.loop.Wait(
      [&] { return !IsLiveClientFrame(desk, client) || FindMailbox(desk, source) != kNoWindow; },
      desk.settings.window_wait_limit, [&engine] { return engine.ended(); });
  // A client that went away meanwhile is followed afresh when it comes back.
  if (!IsLiveClientFrame(desk, client) || opened == WaitResult::kStopped) return;
  follow.mailbox_pending = false;
  if (opened == WaitResult::kGaveUp) {
    desk.front_end.Note("The client's " + std::string(MailboxCaption(source)) +
                        " window did not open again; serving goes on without it.");
    return;
  }
  desk.windows.ShowWindow(FindMailbox(desk, source), kSwShowMinimized);
}

void PostResume(Engine& engine) {
  ClientFollow& follow = engine.follow;
  if (follow.resume_task != 0 || follow.resuming.held()) return;
  follow.resume_task = engine.desk.loop.PostTask(Duration::zero(), [&engine] { ResumeClient(engine); });
}

}  // namespace

void FollowClient(Engine& engine) {
  Desktop& desk = engine.desk;
  ClientBinding& binding = desk.client_binding;
  ClientFollow& follow = engine.follow;
  if (!binding.ever_bound) {
    FindClientFrame(desk);  // binds the first client found
    return;
  }
  const std::uint64_t serial = desk.windows.TreeSerial();
  const bool pending = follow.hook_pending || follow.mailbox_pending;
  if (serial == follow.settled_at && !pending) return;

  if (!binding.bound.empty() && !IsLiveClientFrame(desk, binding.bound)) {
    binding.bound = {};
    follow.hook_pending = false;
    follow.mailbox_pending = false;
    desk.front_end.Note(kClientGone);
  }
  bool looked = true;
  if (binding.bound.empty()) {
    const ClientFrameId next = FindNewestClientFrame(desk);
    if (!next.empty()) {
      BindClientFrame(desk, next);
      follow.noted_other = {};
      follow.hook_pending = true;
      follow.mailbox_pending = true;
      desk.front_end.Note(kClientBack);
    }
  } else if (const Duration now = desk.loop.Now(); now >= follow.next_other_look) {
    follow.next_other_look = now + kOtherLookInterval;
    const ClientFrameId other = FindOtherClientFrame(desk, binding.bound);
    if (!other.empty() && other != follow.noted_other) {
      follow.noted_other = other;
      desk.front_end.Note(kOtherClient);
    }
  } else {
    looked = false;  // the tree moved since the last walk: walk again when it is due
  }

  if (follow.hook_pending || follow.mailbox_pending) {
    PostResume(engine);
  } else if (looked) {
    follow.settled_at = serial;
  }
}

bool ServingWaitsForClient(Engine& engine) {
  const ClientFollow& follow = engine.follow;
  return engine.desk.client_binding.lost() || follow.mailbox_pending || follow.resuming.held();
}

void CancelClientResume(Engine& engine) {
  if (engine.follow.resume_task != 0) engine.desk.loop.CancelTask(engine.follow.resume_task);
  engine.follow.resume_task = 0;
}

}  // namespace zorv
