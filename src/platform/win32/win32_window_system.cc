#include "platform/win32/win32_window_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/text.h"
#include "platform/win32/cross_process.h"
#include "platform/win32/hook_protocol.h"
#include "platform/win32/menu_text.h"
#include "platform/win32/menu_tree.h"

// The robot's side: windows and menus of any process, reached by their 16-bit handles.
// The channel to the hook library is in win32_channel.cc, the windows this process makes
// in win32_window_host.cc.
namespace zorv::win32 {

namespace {

constexpr char kSinkClass[] = "ZorvSink";

}  // namespace

Win32WindowSystem::Win32WindowSystem(EventLoop& loop, Win32Options options)
    : loop_(loop), options_(std::move(options)), process_id_(GetCurrentProcessId()) {
  WNDCLASSEXA sink_class{};
  sink_class.cbSize = sizeof sink_class;
  sink_class.lpfnWndProc = &Win32WindowSystem::SinkWindowProc;
  sink_class.hInstance = GetModuleHandleA(nullptr);
  sink_class.lpszClassName = kSinkClass;
  RegisterClassExA(&sink_class);
  sink_ = CreateWindowExA(0, kSinkClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(sink_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  loop_.SetIdleHandler([this](Duration max_wait) { PumpMessages(max_wait); });
}

Win32WindowSystem::~Win32WindowSystem() {
  loop_.SetIdleHandler({});
  for (const auto& [thread, attachment] : remote_hooks_) {
    UnhookWindowsHookEx(attachment.hook);
    if (attachment.shared != nullptr) UnmapViewOfFile(attachment.shared);
    if (attachment.shared_mapping != nullptr) CloseHandle(attachment.shared_mapping);
  }
  if (hook_module_ != nullptr) FreeLibrary(hook_module_);
  // Windows still up get no more calls into this object.
  for (const auto& [hwnd, hosted] : hosted_) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  SetWindowLongPtrA(sink_, GWLP_USERDATA, 0);
  ::DestroyWindow(sink_);
}

// ---------------------------------------------------------------------------------------
// Handles.

Hwnd Win32WindowSystem::Small(HWND window) {
  if (window == nullptr) return kNoWindow;
  return windows_.Small(reinterpret_cast<NativeHandles::Native>(window));
}

HWND Win32WindowSystem::NativeWindow(Hwnd window) {
  ++window_operations_;
  const auto native = reinterpret_cast<HWND>(windows_.NativeOf(window));
  if (native == nullptr) return nullptr;
  if (!::IsWindow(native)) {
    windows_.Forget(window);
    settled_.erase(window);
    return nullptr;
  }
  return native;
}

bool Win32WindowSystem::IsOwnProcess(HWND window) const {
  return ProcessOf(window) == process_id_;
}

HMENU Win32WindowSystem::NativeMenu(Hmenu menu) const {
  return reinterpret_cast<HMENU>(menus_.NativeOf(menu));
}

Hmenu Win32WindowSystem::SmallMenu(HMENU menu, HWND owner) {
  if (menu == nullptr) return kNoMenu;
  const Hmenu small = menus_.Small(reinterpret_cast<NativeHandles::Native>(menu));
  if (small != kNoMenu && owner != nullptr) menu_records_[small].owner = owner;
  return small;
}

// ---------------------------------------------------------------------------------------
// Searches and the window tree.

Hwnd Win32WindowSystem::FindWindow(std::optional<std::string_view> class_name,
                                   std::optional<std::string_view> caption) {
  const std::string cls = class_name ? std::string(*class_name) : std::string();
  const std::string text = caption ? std::string(*caption) : std::string();
  return Small(::FindWindowA(class_name ? cls.c_str() : nullptr, caption ? text.c_str() : nullptr));
}

Hwnd Win32WindowSystem::GetParent(Hwnd window) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return kNoWindow;
  HWND parent = ::GetAncestor(native, GA_PARENT);
  if (parent == nullptr || parent == ::GetDesktopWindow()) return kNoWindow;
  return Small(parent);
}

Hwnd Win32WindowSystem::GetWindow(Hwnd window, unsigned relation) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return kNoWindow;
  // On the 16-bit platform no other program runs while a handler makes a window and then
  // its controls, so a window is never found half made. Another process's thread here may
  // be in the middle of that; a message sent to it is handled only between its handlers,
  // so once it is answered the children made with the window are all there, for good.
  if (relation == kGwChild && !settled_.contains(window) && !IsOwnProcess(native)) {
    CountSend(WM_NULL);
    const SendResult sent = SendAcross(native, WM_NULL, 0, 0, options_.send_timeout_ms);
    if (sent.outcome == SendOutcome::kTimedOut) NoteTimeout();
    if (sent.outcome == SendOutcome::kAnswered) {
      client_silent_ = false;
      settled_.insert(window);
    }
  }
  return Small(::GetWindow(native, relation));
}

bool Win32WindowSystem::IsWindow(Hwnd window) { return NativeWindow(window) != nullptr; }

ProcessId Win32WindowSystem::GetWindowProcessId(Hwnd window) {
  HWND native = NativeWindow(window);
  return native == nullptr ? kNoProcess : static_cast<ProcessId>(ProcessOf(native));
}

std::string Win32WindowSystem::GetClassName(Hwnd window) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return {};
  char name[256] = {};
  const int n = ::GetClassNameA(native, name, sizeof name);
  return std::string(name, static_cast<std::size_t>(std::max(n, 0)));
}

// ---------------------------------------------------------------------------------------
// Focus, showing and placing. Another process's window is shown and moved without waiting
// for it, so a hung client cannot hang these either.

Hwnd Win32WindowSystem::SetFocus(Hwnd window) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return kNoWindow;
  return Small(::SetFocus(native));
}

Hwnd Win32WindowSystem::GetFocus() { return Small(::GetFocus()); }

bool Win32WindowSystem::ShowWindow(Hwnd window, int command) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return false;
  const bool was_visible = ::IsWindowVisible(native) != 0;
  if (IsOwnProcess(native)) {
    ::ShowWindow(native, command);
  } else {
    ::ShowWindowAsync(native, command);
  }
  return was_visible;
}

bool Win32WindowSystem::IsWindowVisible(Hwnd window) {
  HWND native = NativeWindow(window);
  return native != nullptr && ::IsWindowVisible(native) != 0;
}

bool Win32WindowSystem::SetWindowPos(Hwnd window, int insert_after, int x, int y, int cx, int cy,
                                     unsigned flags) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return false;
  HWND after = insert_after == kHwndTopmost ? HWND_TOPMOST : HWND_TOP;
  if (!IsOwnProcess(native)) flags |= SWP_ASYNCWINDOWPOS;
  return ::SetWindowPos(native, after, x, y, cx, cy, flags) != 0;
}

void Win32WindowSystem::ReleaseCapture() { ::ReleaseCapture(); }

// ---------------------------------------------------------------------------------------
// Messages.

void Win32WindowSystem::NoteTimeout() {
  ++timeouts_;
  if (client_silent_) return;
  client_silent_ = true;
  if (on_note_) on_note_("The chat client did not answer in time; it may be hung or gone.");
}

LResult Win32WindowSystem::Send(HWND window, Msg message, WParam wparam, LParam lparam) {
  if (IsOwnProcess(window)) {
    return ::SendMessageA(window, message, wparam, static_cast<LPARAM>(lparam));
  }
  CountSend(message);
  const SendResult sent = SendAcross(window, message, wparam, lparam, options_.send_timeout_ms);
  if (sent.outcome == SendOutcome::kTimedOut) {
    NoteTimeout();
  } else if (sent.outcome == SendOutcome::kAnswered) {
    client_silent_ = false;
  }
  return sent.result;
}

LResult Win32WindowSystem::SendMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return 0;
  return Send(native, message, wparam, lparam);
}

bool Win32WindowSystem::PostMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  if (NativeWindow(window) == nullptr) return false;
  // Delivered at the next yield, as a send then: the system posts no pointer across a
  // process boundary, so the texts are copied now and sent from here.
  const bool has_text = lparam != 0 && (message == kWmSetText || message == kLbAddString ||
                                        message == kLbInsertString);
  std::string text = has_text ? std::string(reinterpret_cast<const char*>(lparam)) : std::string();
  loop_.PostTask(Duration::zero(), [this, window, message, wparam, lparam, has_text,
                                    text = std::move(text)] {
    HWND native = NativeWindow(window);
    if (native == nullptr) return;
    Send(native, message, wparam, has_text ? reinterpret_cast<LParam>(text.c_str()) : lparam);
  });
  return true;
}

int Win32WindowSystem::GetWindowText(Hwnd window, char* buffer, int max_count) {
  HWND native = NativeWindow(window);
  if (native == nullptr || buffer == nullptr || max_count <= 0) return 0;
  return static_cast<int>(Send(native, kWmGetText, static_cast<WParam>(max_count),
                               reinterpret_cast<LParam>(buffer)));
}

void Win32WindowSystem::PumpMessages(Duration max_wait) {
  last_tree_serial_.reset();
  // Rounded up: a wait of less than a millisecond sleeps one, rather than none (and the
  // loop around it spinning until the time comes).
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(max_wait).count();
  const DWORD timeout = static_cast<DWORD>(std::clamp<long long>(ms, 0, 60'000));
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}


// ---------------------------------------------------------------------------------------
// Hooks: on this process's windows they run in the window procedure; on another
// process's, the hook library forwards the messages.

HookId Win32WindowSystem::SetMessageHook(Hwnd target, std::vector<Msg> messages, MessageHookFn fn) {
  HWND native = NativeWindow(target);
  if (native == nullptr) return 0;
  const bool remote = !IsOwnProcess(native);
  if (remote && !EnsureRemoteHook(native)) return 0;
  const HookId id = next_hook_++;
  hooks_[id] = LocalHook{target, native, std::move(messages),
                         std::make_shared<const MessageHookFn>(std::move(fn)), remote};
  if (remote) UpdateRemoteWatch(native);
  return id;
}

void Win32WindowSystem::RemoveMessageHook(HookId id) {
  const auto it = hooks_.find(id);
  if (it == hooks_.end()) return;
  const LocalHook hook = it->second;
  hooks_.erase(it);
  if (hook.remote && ::IsWindow(hook.native)) UpdateRemoteWatch(hook.native);
}

void Win32WindowSystem::RunLocalHooks(Hwnd target, Msg message, WParam wparam, LParam lparam) {
  std::vector<std::shared_ptr<const MessageHookFn>> due;
  for (const auto& [id, hook] : hooks_) {
    if (!hook.remote && hook.target == target &&
        (hook.messages.empty() || std::ranges::find(hook.messages, message) != hook.messages.end())) {
      due.push_back(hook.fn);
    }
  }
  for (const auto& fn : due) (*fn)(target, message, wparam, lparam);
}

// ---------------------------------------------------------------------------------------
// Menus: read directly where the system allows it, else inside the client.

MenuPath Win32WindowSystem::MenuPathFor(Hwnd window) {
  HWND native = NativeWindow(window);
  if (native == nullptr || IsOwnProcess(native)) return MenuPath::kDirect;
  const DWORD process = ProcessOf(native);
  if (const auto it = menu_paths_.find(process); it != menu_paths_.end()) return it->second;
  // The probe: a window's own menu that the system will not count is another process's
  // menu that only that process may read.
  MenuPath path = MenuPath::kDirect;
  HMENU menu = ::GetMenu(native);
  if (menu != nullptr && ::GetMenuItemCount(menu) < 0 && EnsureRemoteHook(native)) {
    path = MenuPath::kThroughHook;
  }
  if (menu != nullptr) menu_paths_[process] = path;
  return path;
}

namespace {

MenuRequest MakeRequest(HMENU menu, MenuOp op, unsigned item, unsigned flags,
                        int max_count) {
  MenuRequest request{};
  request.menu = HandleValue(menu);
  request.op = static_cast<std::uint32_t>(op);
  request.item = item;
  request.flags = flags;
  request.max_count = max_count;
  return request;
}

MenuReply ReplyOf(const std::string& reply) {
  MenuReply r;
  std::memcpy(&r, reply.data(), sizeof r);
  return r;
}

}  // namespace

Hmenu Win32WindowSystem::GetMenu(Hwnd window) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return kNoMenu;
  MenuPathFor(window);
  return SmallMenu(::GetMenu(native), native);
}

Hmenu Win32WindowSystem::GetSubMenu(Hmenu menu, int position) {
  HMENU native = NativeMenu(menu);
  if (native == nullptr) return kNoMenu;
  const auto record = menu_records_.find(menu);
  HWND owner = record == menu_records_.end() ? nullptr : record->second.owner;
  if (owner != nullptr && MenuPathFor(Small(owner)) == MenuPath::kThroughHook) {
    const auto reply = AskMenu(menu, Bytes(MakeRequest(native, MenuOp::kSubMenu,
                                                       static_cast<unsigned>(position), 0, 0)));
    if (!reply) return kNoMenu;
    return SmallMenu(reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(ReplyOf(*reply).result)),
                     owner);
  }
  return SmallMenu(::GetSubMenu(native, position), owner);
}

int Win32WindowSystem::GetMenuItemCount(Hmenu menu) {
  HMENU native = NativeMenu(menu);
  if (native == nullptr) return -1;
  const auto record = menu_records_.find(menu);
  if (record != menu_records_.end() && record->second.owner != nullptr &&
      MenuPathFor(Small(record->second.owner)) == MenuPath::kThroughHook) {
    const auto reply =
        AskMenu(menu, Bytes(MakeRequest(native, MenuOp::kItemCount, 0, 0, 0)));
    return reply ? static_cast<int>(ReplyOf(*reply).result) : -1;
  }
  return ::GetMenuItemCount(native);
}

unsigned Win32WindowSystem::GetMenuItemID(Hmenu menu, int position) {
  HMENU native = NativeMenu(menu);
  if (native == nullptr) return kNoMenuItemId;
  UINT id = 0;
  const auto record = menu_records_.find(menu);
  if (record != menu_records_.end() && record->second.owner != nullptr &&
      MenuPathFor(Small(record->second.owner)) == MenuPath::kThroughHook) {
    const auto reply = AskMenu(menu, Bytes(MakeRequest(native, MenuOp::kItemId,
                                                       static_cast<unsigned>(position), 0, 0)));
    id = reply ? static_cast<UINT>(ReplyOf(*reply).result) : static_cast<UINT>(-1);
  } else {
    id = ::GetMenuItemID(native, position);
  }
  // 16-bit ids: the system's -1 for a pop-up entry or a bad position is 0xFFFF.
  return id == static_cast<UINT>(-1) ? kNoMenuItemId : (id & 0xFFFF);
}

int Win32WindowSystem::GetMenuString(Hmenu menu, unsigned item, char* buffer, int max_count,
                                     unsigned flags) {
  HMENU native = NativeMenu(menu);
  if (native == nullptr || buffer == nullptr) return 0;
  std::optional<std::string> caption;
  const auto record = menu_records_.find(menu);
  if (record != menu_records_.end() && record->second.owner != nullptr &&
      MenuPathFor(Small(record->second.owner)) == MenuPath::kThroughHook) {
    const auto reply =
        AskMenu(menu, Bytes(MakeRequest(native, MenuOp::kString, item, flags, max_count)));
    if (reply && ReplyOf(*reply).wrote) caption = reply->substr(sizeof(MenuReply));
  } else {
    caption = MenuItemText(native, item, flags);
  }
  // A missing item leaves the buffer as it was; else at most max_count - 1 bytes and a NUL.
  if (!caption || max_count <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(caption->size(), static_cast<std::size_t>(max_count - 1));
  std::memcpy(buffer, caption->data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::optional<std::pair<std::uint64_t, std::string>> Win32WindowSystem::MenuTreeOf(Hwnd window,
                                                                                  bool whole) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return std::nullopt;
  if (MenuPathFor(window) == MenuPath::kThroughHook) {
    const auto reply = AskHook(native, whole ? kHookMenuTree : kHookMenuFingerprint, {},
                               kHookMenuTreeReply);
    if (!reply || reply->size() < sizeof(std::uint64_t)) return std::nullopt;
    std::uint64_t fingerprint = 0;
    std::memcpy(&fingerprint, reply->data(), sizeof fingerprint);
    return std::pair{fingerprint, reply->substr(sizeof fingerprint)};
  }
  std::string tree = EncodeMenuTree(::GetMenu(native));
  const std::uint64_t fingerprint = MenuTreeFingerprint(tree);
  return std::pair{fingerprint, std::move(tree)};
}

std::uint64_t Win32WindowSystem::MenuSerial(Hwnd window) {
  const auto tree = MenuTreeOf(window, false);
  // Unknown: a number never given before, so that the menus are read again.
  return tree ? tree->first : ++untracked_menu_serial_;
}

MenuBar Win32WindowSystem::ReadMenuBar(Hwnd window) {
  const auto tree = MenuTreeOf(window, true);
  std::optional<MenuBar> bar = tree ? DecodeMenuTree(tree->second) : std::nullopt;
  if (!bar) {
    MenuBar none;
    none.serial = ++untracked_menu_serial_;
    return none;
  }
  bar->serial = tree->first;
  return *std::move(bar);
}

}  // namespace zorv::win32
