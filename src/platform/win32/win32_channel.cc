#include "platform/win32/win32_window_system.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

#include "platform/win32/cross_process.h"
#include "platform/win32/hook_protocol.h"

// The cross-process channel: WM_COPYDATA and the hook request message between the robot,
// the hook library in the client's process and the client host.
namespace zorv::win32 {

namespace {

// A secret no other process can guess: 64 bits of the system's randomness.
std::uint64_t NewSecret() {
  std::random_device random;
  std::uint64_t secret = 0;
  while (secret == 0) secret = (std::uint64_t{random()} << 32) ^ random();
  return secret;
}

// The hook library beside this program, unless a path is given.
std::string HookLibraryPath(const std::string& name) {
  if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos) return name;
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  const std::size_t slash = dir.find_last_of("\\/");
  return slash == std::string::npos ? name : dir.substr(0, slash + 1) + name;
}

}  // namespace

bool Win32WindowSystem::SendCopyData(HWND window, std::uintptr_t kind, const std::string& data) {
  COPYDATASTRUCT cds{};
  cds.dwData = kind;
  cds.cbData = static_cast<DWORD>(data.size());
  cds.lpData = const_cast<char*>(data.data());
  CountSend(kind);
  const SendResult sent = SendWithTimeout(window, WM_COPYDATA, reinterpret_cast<WPARAM>(sink_),
                                          reinterpret_cast<LPARAM>(&cds), options_.send_timeout_ms);
  if (sent.outcome == SendOutcome::kTimedOut) NoteTimeout();
  if (sent.outcome == SendOutcome::kAnswered) client_silent_ = false;
  return sent.outcome == SendOutcome::kAnswered;
}

std::optional<std::string> Win32WindowSystem::Ask(HWND window, std::uintptr_t kind,
                                                  const std::string& data,
                                                  std::uintptr_t reply_kind) {
  reply_.reset();
  const std::uint64_t proof = NewSecret();
  pending_ = PendingAsk{reply_kind, proof, ProcessOf(window)};
  SendCopyData(window, kind, Bytes(proof) + data);
  pending_.reset();
  std::optional<std::string> answer = std::move(reply_);
  reply_.reset();
  return answer;
}

Win32WindowSystem::RequestBlock* Win32WindowSystem::RequestBuffer(DWORD process, std::size_t size,
                                                                bool fresh) {
  // A page: every request of the protocol fits.
  constexpr std::size_t kBlockSize = 4096;
  if (size > kBlockSize) return nullptr;
  auto& blocks = request_buffers_[process];
  if (blocks.size() <= requests_under_way_) blocks.resize(requests_under_way_ + 1);
  // This depth's block: no request under way uses it.
  RequestBlock& block = blocks[requests_under_way_];
  if (fresh || block.memory == nullptr || !block.memory->ok()) {
    block.memory.reset();
    block.memory = std::make_unique<RemoteBuffer>(process, kBlockSize);
    block.holds.clear();
  }
  return &block;
}

bool Win32WindowSystem::RequestBlock::Hold(const std::string& request) {
  // The same request again (a fingerprint asked for every command) is there already.
  if (request == holds) return true;
  holds.clear();
  if (!memory->Write(request.data(), request.size())) return false;
  holds = request;
  return true;
}

std::optional<std::string> Win32WindowSystem::AskHook(HWND window, std::uintptr_t kind,
                                                      const std::string& data,
                                                      std::uintptr_t reply_kind) {
  reply_.reset();
  const Attachment* attachment = AttachmentOf(window);
  if (attachment == nullptr) return std::nullopt;
  const std::string request = Bytes(attachment->secret) + data;
  // The hook reads the request when its window takes the message; one sent meanwhile from
  // a handler here (while this one waits) gets a block of its own.
  RequestBlock* block = RequestBuffer(attachment->process, request.size(), false);
  bool written = block != nullptr && block->Hold(request);
  // A block that cannot be written is of a process that is gone whose id is taken again.
  if (block != nullptr && !written) {
    block = RequestBuffer(attachment->process, request.size(), true);
    written = block->Hold(request);
  }
  std::optional<RemoteBuffer> one_off;
  RemoteBuffer* buffer = block == nullptr ? nullptr : block->memory.get();
  if (buffer == nullptr) {
    buffer = &one_off.emplace(attachment->process, request.size());
    written = buffer->Write(request.data(), request.size());
  }
  if (!written) return std::nullopt;
  if (reply_kind != 0) pending_ = PendingAsk{reply_kind, attachment->secret, attachment->process};
  // Where the hook can answer in the memory it shares, the request is tagged for that.
  const HookShared* shared = reply_kind != 0 ? attachment->shared : nullptr;
  std::uint64_t tag = 0;
  if (shared != nullptr) {
    if (++request_tag_ == 0) ++request_tag_;
    tag = request_tag_;
  }
  ++requests_under_way_;
  ++hook_requests_;
  CountSend(kind);
  const SendResult sent =
      SendWithTimeout(window, kHookRequestMessage, kind | (tag << kRequestTagShift),
                      buffer->address(), options_.send_timeout_ms);
  --requests_under_way_;
  pending_.reset();
  if (sent.outcome == SendOutcome::kTimedOut) NoteTimeout();
  if (sent.outcome == SendOutcome::kAnswered) client_silent_ = false;
  std::optional<std::string> answer = std::move(reply_);
  reply_.reset();
  if (!answer && shared != nullptr && sent.outcome == SendOutcome::kAnswered) {
    answer = SharedReply(*shared, tag, reply_kind);
  }
  return answer;
}

void Win32WindowSystem::ReplyToSink(HWND sink, HWND from, const COPYDATASTRUCT& request,
                                    std::uintptr_t kind, const std::string& data,
                                    unsigned timeout_ms) {
  const std::string answer = Bytes(ProofOf(request.lpData, request.cbData)) + data;
  COPYDATASTRUCT cds{};
  cds.dwData = kind;
  cds.cbData = static_cast<DWORD>(answer.size());
  cds.lpData = const_cast<char*>(answer.data());
  // The asker waits in its own send to this process: it counts as hung, yet answers.
  SendWithTimeout(sink, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                  reinterpret_cast<LPARAM>(&cds), timeout_ms, false);
}

LRESULT CALLBACK Win32WindowSystem::SinkWindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
  auto* self = reinterpret_cast<Win32WindowSystem*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self != nullptr && message == WM_COPYDATA && lparam != 0) {
    return self->HandleSink(reinterpret_cast<HWND>(wparam),
                            *reinterpret_cast<const COPYDATASTRUCT*>(lparam));
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void Win32WindowSystem::Reject() {
  if (rejected_++ == 0 && on_note_) {
    on_note_("A message that did not come from the chat client was ignored.");
  }
}

const Win32WindowSystem::Attachment* Win32WindowSystem::AttachmentOf(HWND window) const {
  const auto it = remote_hooks_.find(GetWindowThreadProcessId(window, nullptr));
  return it == remote_hooks_.end() ? nullptr : &it->second;
}

LRESULT Win32WindowSystem::HandleSink(HWND from, const COPYDATASTRUCT& cds) {
  const char* data = static_cast<const char*>(cds.lpData);
  const std::size_t size = data == nullptr ? 0 : cds.cbData;
  const ChannelProof proof = ProofOf(data, size);
  if (cds.dwData == kHookHit) {
    if (!TakeHit(from, data, size)) Reject();
    return TRUE;
  }
  // An answer: of the request under way, with its proof, from the process asked. The
  // hook's answer to a request that gave up waiting comes late, and is let go quietly.
  const Attachment* late = from == nullptr ? nullptr : AttachmentOf(from);
  if (!pending_ && late != nullptr && proof == late->secret && ProcessOf(from) == late->process) {
    return TRUE;
  }
  if (!pending_ || cds.dwData != pending_->kind || proof != pending_->proof ||
      from == nullptr || ProcessOf(from) != pending_->process) {
    Reject();
    return TRUE;
  }
  reply_ = std::string(data + kProofSize, size - kProofSize);
  pending_.reset();
  return TRUE;
}

bool Win32WindowSystem::TakeHit(HWND from, const char* data, std::size_t size) {
  if (size < kProofSize + sizeof(HookHit)) return false;
  HookHit hit;
  std::memcpy(&hit, data + kProofSize, sizeof hit);
  const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(hit.window));
  // The hook sends from the watched window itself, with the secret of its thread's attach.
  const Attachment* attachment = AttachmentOf(window);
  if (attachment == nullptr || from != window || ProofOf(data, size) != attachment->secret ||
      ProcessOf(from) != attachment->process) {
    return false;
  }
  const Hwnd small = windows_.Find(reinterpret_cast<NativeHandles::Native>(window));
  if (small == kNoWindow) return true;
  const std::size_t head = kProofSize + sizeof hit;
  const std::string text(data + head, size - head);
  std::vector<std::shared_ptr<const MessageHookFn>> due;
  for (const auto& [id, hook] : hooks_) {
    if (hook.remote && hook.native == window &&
        (hook.messages.empty() ||
         std::ranges::find(hook.messages, static_cast<Msg>(hit.message)) != hook.messages.end())) {
      due.push_back(hook.fn);
    }
  }
  for (const auto& fn : due) {
    (*fn)(small, static_cast<Msg>(hit.message), static_cast<WParam>(hit.wparam),
          hit.has_text ? reinterpret_cast<LParam>(text.c_str()) : 0);
  }
  return true;
}

bool Win32WindowSystem::EnsureRemoteHook(HWND window) {
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (remote_hooks_.contains(thread)) return true;
  if (hook_module_ == nullptr) {
    hook_module_ = LoadLibraryA(HookLibraryPath(options_.hook_library).c_str());
    if (hook_module_ == nullptr) return false;
    hook_proc_ = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(hook_module_, "ZorvCallWndProc")));
  }
  if (hook_proc_ == nullptr) return false;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, hook_proc_, hook_module_, thread);
  if (hook == nullptr) return false;
  // The hook library, loaded into the client by this first request, takes the secret
  // that every later request and every hit and answer carries.
  Attachment attachment;
  attachment.hook = hook;
  attachment.process = ProcessOf(window);
  attachment.secret = NewSecret();
  remote_hooks_[thread] = attachment;
  HookAttach attach{};
  attach.sink = HandleValue(sink_);
  const auto shared = AskHook(window, kHookAttach, Bytes(attach), kHookAttachReply);
  if (const auto it = remote_hooks_.find(thread); shared && it != remote_hooks_.end()) {
    MapShared(it->second, *shared);
  }
  return true;
}

void Win32WindowSystem::MapShared(Attachment& attachment, const std::string& handle) {
  if (handle.size() != sizeof(std::uint64_t) || attachment.shared_mapping != nullptr) return;
  std::uint64_t value = 0;
  std::memcpy(&value, handle.data(), sizeof value);
  HANDLE client = OpenProcess(PROCESS_DUP_HANDLE, FALSE, attachment.process);
  if (client == nullptr) return;
  HANDLE mapping = nullptr;
  // Taken to read only: the memory is the hook's to write.
  const BOOL duplicated =
      DuplicateHandle(client, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)),
                      GetCurrentProcess(), &mapping, FILE_MAP_READ, FALSE, 0);
  CloseHandle(client);
  if (!duplicated) return;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(HookShared));
  if (view == nullptr) {
    CloseHandle(mapping);
    return;
  }
  attachment.shared_mapping = mapping;
  attachment.shared = static_cast<const HookShared*>(view);
}

std::optional<std::string> Win32WindowSystem::SharedReply(const HookShared& shared,
                                                          std::uint64_t tag,
                                                          std::uintptr_t reply_kind) {
  if (shared.reply_tag.load(std::memory_order_acquire) != tag ||
      shared.reply_kind.load(std::memory_order_relaxed) != reply_kind) {
    return std::nullopt;
  }
  const std::uint64_t size = shared.reply_size.load(std::memory_order_relaxed);
  if (size > kSharedReplySize) return std::nullopt;
  std::string answer(shared.reply, static_cast<std::size_t>(size));
  // Taken whole only if no other answer began to be written meanwhile.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (shared.reply_tag.load(std::memory_order_relaxed) != tag) return std::nullopt;
  return answer;
}

void Win32WindowSystem::UpdateRemoteWatch(HWND window) {
  std::vector<Msg> messages;
  bool every = false;
  bool any = false;
  for (const auto& [id, hook] : hooks_) {
    if (!hook.remote || hook.native != window) continue;
    any = true;
    if (hook.messages.empty()) every = true;
    for (Msg m : hook.messages) {
      if (std::ranges::find(messages, m) == messages.end()) messages.push_back(m);
    }
  }
  if (!any) {
    AskHook(window, kHookUnwatch, {}, 0);
    return;
  }
  HookWatch watch{};
  if (!every && static_cast<int>(messages.size()) <= kMaxPackedMessages) {
    watch.count = static_cast<std::uint32_t>(messages.size());
    std::copy(messages.begin(), messages.end(), watch.messages);
  }
  AskHook(window, kHookWatch, Bytes(watch), 0);
}

namespace {

void Mix(std::uint64_t& hash, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 1099511628211ull;
  }
}

BOOL CALLBACK MixWindow(HWND window, LPARAM hash) {
  Mix(*reinterpret_cast<std::uint64_t*>(hash), HandleValue(window));
  return TRUE;
}

BOOL CALLBACK TakeFirst(HWND window, LPARAM first) {
  *reinterpret_cast<HWND*>(first) = window;
  return FALSE;
}

}  // namespace

std::optional<std::uint64_t> Win32WindowSystem::TreeChangesOf(DWORD thread) {
  const auto it = remote_hooks_.find(thread);
  if (it == remote_hooks_.end()) return std::nullopt;
  // Any window of the thread takes the request; a thread with none has nothing more. One
  // of another process is a thread of the same id in a process the hook is not in.
  HWND window = nullptr;
  EnumThreadWindows(thread, &TakeFirst, reinterpret_cast<LPARAM>(&window));
  if (window == nullptr) return 0;
  Attachment& attachment = it->second;
  if (attachment.shared != nullptr && ProcessOf(window) == attachment.process) {
    const std::uint64_t begun = attachment.shared->begun.load(std::memory_order_acquire);
    if (attachment.complete_changes == begun) return begun;
    // Changes began since: every one of them is complete once the thread has taken a
    // message, which it does between its handlers.
    CountSend(WM_NULL);
    const SendResult sent = SendWithTimeout(window, WM_NULL, 0, 0, options_.send_timeout_ms);
    if (sent.outcome == SendOutcome::kTimedOut) NoteTimeout();
    if (sent.outcome != SendOutcome::kAnswered) return std::nullopt;
    client_silent_ = false;
    if (const auto again = remote_hooks_.find(thread); again != remote_hooks_.end()) {
      again->second.complete_changes = begun;
    }
    return begun;
  }
  const auto reply = AskHook(window, kHookTreeChanges, {}, kHookTreeChangesReply);
  if (!reply || reply->size() != sizeof(std::uint64_t)) return std::nullopt;
  std::uint64_t changes = 0;
  std::memcpy(&changes, reply->data(), sizeof changes);
  // Looked up again: the request's wait may have hooked another thread meanwhile.
  if (const auto again = remote_hooks_.find(thread); again != remote_hooks_.end()) {
    again->second.complete_changes = changes;
  }
  return changes;
}

std::uint64_t Win32WindowSystem::TreeSerial() {
  if (remote_hooks_.empty() || !hosted_.empty()) return ++untracked_tree_serial_;
  // Read again only after this thread has pumped its messages or sent any since: a serial
  // read earlier than a caller's walk of the tree is as good as one read just before it.
  if (last_tree_serial_ && last_tree_serial_->sends == sends_across_) {
    return last_tree_serial_->serial;
  }
  std::uint64_t hash = 14695981039346656037ull;
  EnumWindows(&MixWindow, reinterpret_cast<LPARAM>(&hash));
  std::vector<DWORD> threads;
  threads.reserve(remote_hooks_.size());
  for (const auto& [thread, attachment] : remote_hooks_) threads.push_back(thread);
  for (const DWORD thread : threads) {
    const std::optional<std::uint64_t> changes = TreeChangesOf(thread);
    if (!changes) return ++untracked_tree_serial_;
    if (*changes == 0) continue;
    Mix(hash, thread);
    Mix(hash, *changes);
  }
  last_tree_serial_ = TreeSerialRead{hash, sends_across_};
  return hash;
}

Hwnd Win32WindowSystem::FindChildWithText(Hwnd parent, std::string_view text, Hwnd after) {
  HWND native = NativeWindow(parent);
  if (native == nullptr || IsOwnProcess(native) || AttachmentOf(native) == nullptr ||
      text.size() > kMaxFindChildText) {
    return WindowSystem::FindChildWithText(parent, text, after);
  }
  HWND native_after = after == kNoWindow ? nullptr : NativeWindow(after);
  if (after != kNoWindow && native_after == nullptr) return kNoWindow;
  FindChild request{};
  request.after = HandleValue(native_after);
  request.size = static_cast<std::uint32_t>(text.size());
  const auto reply =
      AskHook(native, kHookFindChild, Bytes(request) + std::string(text), kHookFindChildReply);
  if (!reply || reply->size() != sizeof(std::uint64_t)) return kNoWindow;
  std::uint64_t found = 0;
  std::memcpy(&found, reply->data(), sizeof found);
  return Small(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(found)));
}

std::vector<Grandchild> Win32WindowSystem::FindGrandchildrenWithText(Hwnd parent,
                                                                     std::string_view text) {
  HWND native = NativeWindow(parent);
  if (native == nullptr || IsOwnProcess(native) || AttachmentOf(native) == nullptr ||
      text.size() > kMaxFindChildText) {
    return WindowSystem::FindGrandchildrenWithText(parent, text);
  }
  FindChild request{};
  request.size = static_cast<std::uint32_t>(text.size());
  const auto reply = AskHook(native, kHookFindGrandchildren, Bytes(request) + std::string(text),
                             kHookFindGrandchildrenReply);
  constexpr std::size_t kPair = 2 * sizeof(std::uint64_t);
  if (!reply || reply->size() % kPair != 0) return {};
  std::vector<Grandchild> found;
  found.reserve(reply->size() / kPair);
  for (std::size_t at = 0; at < reply->size(); at += kPair) {
    std::uint64_t pair[2];
    std::memcpy(pair, reply->data() + at, kPair);
    found.push_back({Small(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(pair[0]))),
                     Small(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(pair[1])))});
  }
  return found;
}

std::vector<ChildText> Win32WindowSystem::ReadChildTexts(Hwnd parent, int max_count) {
  HWND native = NativeWindow(parent);
  if (native == nullptr || IsOwnProcess(native) || AttachmentOf(native) == nullptr ||
      max_count < 0 || static_cast<std::uint32_t>(max_count) > kMaxChildText) {
    return WindowSystem::ReadChildTexts(parent, max_count);
  }
  ChildTexts request{};
  request.max_count = static_cast<std::uint32_t>(max_count);
  const auto reply = AskHook(native, kHookChildTexts, Bytes(request), kHookChildTextsReply);
  std::vector<ChildText> texts;
  if (!reply) return texts;
  constexpr std::size_t kHead = sizeof(std::uint64_t) + sizeof(std::uint32_t);
  for (std::size_t at = 0; at + kHead <= reply->size();) {
    std::uint64_t child = 0;
    std::uint32_t size = 0;
    std::memcpy(&child, reply->data() + at, sizeof child);
    std::memcpy(&size, reply->data() + at + sizeof child, sizeof size);
    at += kHead;
    if (size > reply->size() - at) return {};
    texts.push_back({Small(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(child))),
                     reply->substr(at, size)});
    at += size;
  }
  return texts;
}

std::optional<std::string> Win32WindowSystem::AskMenu(Hmenu menu, const std::string& request) {
  const auto it = menu_records_.find(menu);
  if (it == menu_records_.end() || !::IsWindow(it->second.owner)) return std::nullopt;
  const std::optional<std::string> reply = AskHook(it->second.owner, kHookMenu, request, kHookMenuReply);
  if (!reply || reply->size() < sizeof(MenuReply)) return std::nullopt;
  return reply;
}

}  // namespace zorv::win32
