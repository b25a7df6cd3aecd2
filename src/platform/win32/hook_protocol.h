#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

// What the robot and its hook library in the chat client's process say to each other.
// A request to the hook is kHookRequestMessage sent to a window of the client: wParam names
// the kind, lParam is the request's struct, which the robot wrote into the client's memory
// (Wine hands a WH_CALLWNDPROC hook a WM_COPYDATA's pointer as the sender had it, so that
// cannot carry it). Answers come back to the robot's sink window as WM_COPYDATA, whose
// dwData names the kind and whose wParam is the sending window.
//
// Any process of the desktop can post to these windows, so every message on the channel
// begins with a proof (ChannelProof): the secret the robot gave the hook when it attached
// it, or the one it sent with a request. The hook obeys only the robot that attached it
// (while that robot's sink lives), and the robot takes only hits and answers that carry
// the secret and come from a window of the process it asked.
namespace zorv::win32 {

// In the range of messages private to a program (WM_APP..0xBFFF): no window of the client
// has a meaning for it.
constexpr unsigned kHookRequestMessage = 0xBA57;

// Robot -> a window of the client (seen by the hook before the window's procedure); each
// request is the proof, then its struct.
constexpr std::uintptr_t kHookWatch = 0x5A570001;    // HookWatch: forward these messages
constexpr std::uintptr_t kHookUnwatch = 0x5A570002;  // no struct: forward nothing more
constexpr std::uintptr_t kHookMenu = 0x5A570003;     // MenuRequest, to the menu's window
constexpr std::uintptr_t kHookAttach = 0x5A570004;   // HookAttach: the proof is the secret
// No struct, to the frame: its menu bar and pop-ups in one answer (menu_tree.h), or only
// their fingerprint.
constexpr std::uintptr_t kHookMenuTree = 0x5A570005;
constexpr std::uintptr_t kHookMenuFingerprint = 0x5A570006;
// No struct: how many windows of the hooked thread were made, destroyed, re-ordered or had
// their caption set so far (answered between the thread's handlers, so every change it
// counts is complete).
constexpr std::uintptr_t kHookTreeChanges = 0x5A570007;
// FindChild + the text looked for, to the parent: the first child after `after` whose whole
// text it is.
constexpr std::uintptr_t kHookFindChild = 0x5A570008;
// FindChild (its `after` unused) + the text looked for, to the parent: every child of each of
// its children whose whole text it is.
constexpr std::uintptr_t kHookFindGrandchildren = 0x5A570009;
// ChildTexts, to the parent: each child's text, read as the robot's GetWindowText reads it.
constexpr std::uintptr_t kHookChildTexts = 0x5A57000A;
// Hook -> the robot's sink window: the proof, then
constexpr std::uintptr_t kHookHit = 0x5A570011;      // HookHit + the text of a WM_SETTEXT
constexpr std::uintptr_t kHookMenuReply = 0x5A570012;  // MenuReply + the item's text
// The fingerprint (8 bytes), then for kHookMenuTree the menus' bytes it was taken of.
constexpr std::uintptr_t kHookMenuTreeReply = 0x5A570013;
constexpr std::uintptr_t kHookTreeChangesReply = 0x5A570014;  // the count, 8 bytes
constexpr std::uintptr_t kHookFindChildReply = 0x5A570015;  // the HWND found (or 0), 8 bytes
// Pairs of HWNDs (the child, then its child found), 16 bytes each, in child order.
constexpr std::uintptr_t kHookFindGrandchildrenReply = 0x5A570016;
// To the attach that was taken: the handle (8 bytes, valid in the client's process) of the
// memory that holds the hook's HookShared, which the robot may map to read.
constexpr std::uintptr_t kHookAttachReply = 0x5A570017;
// For each child: its HWND (8 bytes), the length of its text (4 bytes), the text.
constexpr std::uintptr_t kHookChildTextsReply = 0x5A570018;
// Robot -> the client host's frame, and its answer: the room's member at a position. The
// request's proof is a secret of that request alone; the answer carries it back.
constexpr std::uintptr_t kMemberRequest = 0x5A570021;  // proof + MemberRequest
constexpr std::uintptr_t kMemberReply = 0x5A570022;    // proof + the name, no NUL

using ChannelProof = std::uint64_t;
constexpr std::size_t kProofSize = sizeof(ChannelProof);

// Window properties the hook library keeps on a watched window in the client's process.
constexpr char kSinkProperty[] = "ZorvHookSink";
constexpr char kMessagesProperty[] = "ZorvHookMessages";
// At most this many message numbers travel packed in one property; more, or none, means
// every message.
constexpr int kMaxPackedMessages = 4;

struct HookAttach {
  std::uint64_t sink;  // the robot's HWND: hits and answers go there
};

// Memory the hook makes in the client's process and the robot maps to read: what it can
// tell the robot without a message of its own.
//  - How many changes of the tree it has seen begin. A change counted here may still be
//    under way; the count a kHookTreeChanges request gets is of complete changes.
//  - The answer to the last request whose wParam carried a tag (in its upper 32 bits),
//    when it fits: written before the request's send returns, and marked with the tag last,
//    so the robot takes it only whole and only for the request it sent. A request with no
//    tag, or an answer too long, is answered as WM_COPYDATA.
constexpr std::size_t kSharedReplySize = 64 * 1024;
struct HookShared {
  std::atomic<std::uint64_t> begun;
  std::atomic<std::uint64_t> reply_tag;  // 0 while an answer is being written
  std::atomic<std::uint64_t> reply_kind;
  std::atomic<std::uint64_t> reply_size;
  char reply[kSharedReplySize];
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// A request's kind and tag as its wParam carries them.
constexpr std::uintptr_t kRequestKindMask = 0xFFFFFFFF;
constexpr int kRequestTagShift = 32;

struct HookWatch {
  std::uint32_t count;                            // 0: every message
  std::uint16_t messages[kMaxPackedMessages];
};

struct HookHit {
  std::uint64_t window;  // the watched HWND
  std::uint32_t message;
  std::uint32_t has_text;
  std::uint64_t wparam;
  // followed by the text (no NUL) when has_text
};

enum class MenuOp : std::uint32_t { kItemCount = 1, kItemId, kSubMenu, kString };

struct MenuRequest {
  std::uint64_t menu;  // the HMENU, valid in the client's process
  std::uint32_t op;    // MenuOp
  std::uint32_t item;  // position, or command id for kString by command
  std::uint32_t flags;
  std::int32_t max_count;
};

struct MenuReply {
  std::int64_t result;  // the count, id, HMENU or copied length
  std::uint32_t wrote;  // kString: whether the buffer was written (text follows, no NUL)
  std::uint32_t pad;
};

struct FindChild {
  std::uint64_t after;  // 0: from the first child
  std::uint32_t size;   // of the text that follows
  std::uint32_t pad;
};
// The longest text a FindChild carries.
constexpr std::uint32_t kMaxFindChildText = 2048;

struct ChildTexts {
  std::uint32_t max_count;  // the buffer each text is read into, as GetWindowText's
  std::uint32_t pad;
};
// The largest buffer a ChildTexts asks for.
constexpr std::uint32_t kMaxChildText = 2048;

struct MemberRequest {
  std::uint64_t sink;
  std::int32_t position;
  std::uint32_t size;
};

// The proof a message begins with; 0 for one too short to hold it.
inline ChannelProof ProofOf(const void* data, std::size_t size) {
  ChannelProof proof = 0;
  if (data != nullptr && size >= kProofSize) std::memcpy(&proof, data, kProofSize);
  return proof;
}

// A struct of the protocol as the bytes that travel.
template <typename T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A handle as the 64-bit value the structs carry.
inline std::uint64_t HandleValue(const void* handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace zorv::win32
