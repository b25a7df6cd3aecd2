#include "platform/win32/win32_window_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/text.h"
#include "platform/win32/cross_process.h"
#include "platform/win32/hook_protocol.h"
#include "platform/win32/menu_text.h"

namespace zorv::win32 {

struct Win32WindowSystem::CreateContext {
  Win32WindowSystem* self;
  std::shared_ptr<const WindowProc> proc;
};

namespace {

constexpr char kSinkClass[] = "ZorvSink";

template <typename T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::uint64_t HandleValue(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

DWORD ProcessOf(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id;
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
  for (const auto& [thread, hook] : remote_hooks_) UnhookWindowsHookEx(hook);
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
  const auto native = reinterpret_cast<HWND>(windows_.NativeOf(window));
  if (native == nullptr) return nullptr;
  if (!::IsWindow(native)) {
    windows_.Forget(window);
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
  // so once it is answered the children made with the window are all there.
  if (relation == kGwChild && !IsOwnProcess(native)) Send(native, WM_NULL, 0, 0);
  return Small(::GetWindow(native, relation));
}

bool Win32WindowSystem::IsWindow(Hwnd window) { return NativeWindow(window) != nullptr; }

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
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(max_wait).count();
  const DWORD timeout = static_cast<DWORD>(std::clamp<long long>(ms, 0, 60'000));
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// ---------------------------------------------------------------------------------------
// WM_COPYDATA between the robot, the hook library and the client host.

bool Win32WindowSystem::SendCopyData(HWND window, std::uintptr_t kind, const std::string& data) {
  COPYDATASTRUCT cds{};
  cds.dwData = kind;
  cds.cbData = static_cast<DWORD>(data.size());
  cds.lpData = const_cast<char*>(data.data());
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
  reply_kind_ = 0;
  SendCopyData(window, kind, data);
  if (!reply_ || reply_kind_ != reply_kind) return std::nullopt;
  std::optional<std::string> answer = std::move(reply_);
  reply_.reset();
  return answer;
}

std::optional<std::string> Win32WindowSystem::AskHook(HWND window, std::uintptr_t kind,
                                                      const std::string& data,
                                                      std::uintptr_t reply_kind) {
  reply_.reset();
  reply_kind_ = 0;
  std::optional<RemoteBuffer> buffer;
  LPARAM address = 0;
  if (!data.empty()) {
    buffer.emplace(ProcessOf(window), data.size());
    if (!buffer->Write(data.data(), data.size())) return std::nullopt;
    address = buffer->address();
  }
  const SendResult sent = SendWithTimeout(window, kHookRequestMessage, kind, address,
                                          options_.send_timeout_ms);
  if (sent.outcome == SendOutcome::kTimedOut) NoteTimeout();
  if (sent.outcome == SendOutcome::kAnswered) client_silent_ = false;
  if (!reply_ || reply_kind_ != reply_kind) return std::nullopt;
  std::optional<std::string> answer = std::move(reply_);
  reply_.reset();
  return answer;
}

void Win32WindowSystem::ReplyToSink(HWND sink, std::uintptr_t kind, const std::string& data,
                                    unsigned timeout_ms) {
  COPYDATASTRUCT cds{};
  cds.dwData = kind;
  cds.cbData = static_cast<DWORD>(data.size());
  cds.lpData = const_cast<char*>(data.data());
  // The asker waits in its own send to this process: it counts as hung, yet answers.
  SendWithTimeout(sink, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), timeout_ms, false);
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

LRESULT Win32WindowSystem::HandleSink(HWND, const COPYDATASTRUCT& cds) {
  const char* data = static_cast<const char*>(cds.lpData);
  if (cds.dwData != kHookHit) {
    reply_ = std::string(data == nullptr ? "" : data, data == nullptr ? 0 : cds.cbData);
    reply_kind_ = cds.dwData;
    return TRUE;
  }
  if (cds.cbData < sizeof(HookHit)) return FALSE;
  HookHit hit;
  std::memcpy(&hit, data, sizeof hit);
  const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(hit.window));
  const Hwnd small = windows_.Find(reinterpret_cast<NativeHandles::Native>(window));
  if (small == kNoWindow) return TRUE;
  const std::string text(data + sizeof hit, cds.cbData - sizeof hit);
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
  return TRUE;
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
  remote_hooks_[thread] = hook;
  return true;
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
  watch.sink = HandleValue(sink_);
  if (!every && static_cast<int>(messages.size()) <= kMaxPackedMessages) {
    watch.count = static_cast<std::uint32_t>(messages.size());
    std::copy(messages.begin(), messages.end(), watch.messages);
  }
  AskHook(window, kHookWatch, Bytes(watch), 0);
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

std::optional<std::string> Win32WindowSystem::AskMenu(Hmenu menu, const std::string& request) {
  const auto it = menu_records_.find(menu);
  if (it == menu_records_.end() || !::IsWindow(it->second.owner)) return std::nullopt;
  const std::optional<std::string> reply = AskHook(it->second.owner, kHookMenu, request, kHookMenuReply);
  if (!reply || reply->size() < sizeof(MenuReply)) return std::nullopt;
  return reply;
}

namespace {

MenuRequest MakeRequest(HWND sink, HMENU menu, MenuOp op, unsigned item, unsigned flags,
                        int max_count) {
  MenuRequest request{};
  request.sink = HandleValue(sink);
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
    const auto reply = AskMenu(menu, Bytes(MakeRequest(sink_, native, MenuOp::kSubMenu,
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
        AskMenu(menu, Bytes(MakeRequest(sink_, native, MenuOp::kItemCount, 0, 0, 0)));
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
    const auto reply = AskMenu(menu, Bytes(MakeRequest(sink_, native, MenuOp::kItemId,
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
        AskMenu(menu, Bytes(MakeRequest(sink_, native, MenuOp::kString, item, flags, max_count)));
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

// ---------------------------------------------------------------------------------------
// The hosting side.

bool Win32WindowSystem::RegisterHostClass(const std::string& class_name) {
  if (registered_classes_.contains(class_name)) return registered_classes_[class_name];
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = &Win32WindowSystem::HostWindowProc;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = class_name.c_str();
  // Another window system of this process may have registered it: the procedure is the
  // same, and each window finds its own window system.
  const bool ok =
      RegisterClassExA(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  registered_classes_[class_name] = ok;
  return ok;
}

Hwnd Win32WindowSystem::CreateWindow(const WindowDescription& description) {
  HWND parent = nullptr;
  if (description.parent != kNoWindow) {
    parent = NativeWindow(description.parent);
    if (parent == nullptr) return kNoWindow;
  }
  if (!RegisterHostClass(description.class_name)) return kNoWindow;
  CreateContext context{this, description.proc
                                  ? std::make_shared<const WindowProc>(description.proc)
                                  : nullptr};
  DWORD style = parent != nullptr ? (WS_CHILD | WS_CLIPSIBLINGS) : WS_OVERLAPPEDWINDOW;
  if (description.visible) style |= WS_VISIBLE;
  HWND hwnd = CreateWindowExA(0, description.class_name.c_str(), description.caption.c_str(),
                              style, 0, 0, 320, 240, parent, nullptr, GetModuleHandleA(nullptr),
                              &context);
  if (hwnd == nullptr) return kNoWindow;
  // A new child goes after its siblings in child order, as on the 16-bit platform; user32
  // puts it first.
  if (parent != nullptr) {
    ::SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return Small(hwnd);
}

LRESULT CALLBACK Win32WindowSystem::HostWindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    const auto* context = static_cast<const CreateContext*>(create->lpCreateParams);
    if (context != nullptr) {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(context->self));
      context->self->hosted_[hwnd] = Hosted{context->proc, context->self->Small(hwnd)};
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  auto* self = reinterpret_cast<Win32WindowSystem*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
  return self->HandleHosted(hwnd, message, wparam, lparam);
}

LRESULT Win32WindowSystem::HandleHosted(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto it = hosted_.find(hwnd);
  if (it == hosted_.end()) return DefWindowProcA(hwnd, message, wparam, lparam);
  const Hwnd small = it->second.small;
  const std::shared_ptr<const WindowProc> proc = it->second.proc;
  if (message == WM_NCDESTROY) {
    hosted_.erase(it);
    std::erase_if(hooks_, [small](const auto& entry) {
      return !entry.second.remote && entry.second.target == small;
    });
    windows_.Forget(small);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  if (message == WM_CREATE) {
    if (!proc) return 0;
    return (*proc)(small, kWmCreate, 0, 0) == -1 ? -1 : 0;
  }
  if (message == WM_COPYDATA && copy_data_handler_ && lparam != 0 &&
      copy_data_handler_(small, reinterpret_cast<HWND>(wparam),
                         *reinterpret_cast<const COPYDATASTRUCT*>(lparam))) {
    return TRUE;
  }
  if (message > 0xFFFF) return DefWindowProcA(hwnd, message, wparam, lparam);
  const auto msg = static_cast<Msg>(message);
  RunLocalHooks(small, msg, wparam, lparam);
  if (!::IsWindow(hwnd)) return 0;
  if (!proc) return DefWindowProcA(hwnd, message, wparam, lparam);
  return (*proc)(small, msg, wparam, lparam);
}

bool Win32WindowSystem::DestroyWindow(Hwnd window) {
  HWND native = NativeWindow(window);
  return native != nullptr && ::DestroyWindow(native) != 0;
}

LResult Win32WindowSystem::DefWindowProc(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return 0;
  return DefWindowProcA(native, message, wparam, static_cast<LPARAM>(lparam));
}

std::string Win32WindowSystem::WindowCaption(Hwnd window) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return {};
  // The stored caption, without a WM_GETTEXT to the window's procedure.
  wchar_t wide[1024] = {};
  const int n = InternalGetWindowText(native, wide, 1024);
  if (n <= 0) return {};
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, n, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, n, text.data(), bytes, nullptr, nullptr);
  return text;
}

Hmenu Win32WindowSystem::CreateMenu() { return SmallMenu(::CreateMenu(), nullptr); }

bool Win32WindowSystem::DestroyMenu(Hmenu menu) {
  HMENU native = NativeMenu(menu);
  if (native == nullptr || !::IsMenu(native)) return false;
  menus_.Forget(menu);
  menu_records_.erase(menu);
  return ::DestroyMenu(native) != 0;
}

bool Win32WindowSystem::AppendMenu(Hmenu menu, unsigned flags, unsigned id_or_popup,
                                   std::string_view text) {
  return InsertMenu(menu, static_cast<unsigned>(-1), flags, id_or_popup, text);
}

bool Win32WindowSystem::InsertMenu(Hmenu menu, unsigned position, unsigned flags,
                                   unsigned id_or_popup, std::string_view text) {
  HMENU native = NativeMenu(menu);
  if (native == nullptr) return false;
  UINT_PTR id = id_or_popup;
  if (flags & kMfPopup) {
    HMENU popup = NativeMenu(static_cast<Hmenu>(id_or_popup));
    if (popup == nullptr) return false;
    id = reinterpret_cast<UINT_PTR>(popup);
  }
  const std::string caption(text);
  const int count = ::GetMenuItemCount(native);
  const UINT at = position >= static_cast<unsigned>(std::max(count, 0)) ? static_cast<UINT>(-1)
                                                                         : position;
  return ::InsertMenuA(native, at, (flags & ~kMfByPosition) | MF_BYPOSITION, id,
                       (flags & kMfSeparator) ? nullptr : caption.c_str()) != 0;
}

bool Win32WindowSystem::RemoveMenu(Hmenu menu, unsigned item, unsigned flags) {
  HMENU native = NativeMenu(menu);
  return native != nullptr && ::RemoveMenu(native, item, flags) != 0;
}

bool Win32WindowSystem::SetMenu(Hwnd window, Hmenu menu) {
  HWND native = NativeWindow(window);
  if (native == nullptr) return false;
  HMENU native_menu = nullptr;
  if (menu != kNoMenu) {
    native_menu = NativeMenu(menu);
    if (native_menu == nullptr || !::IsMenu(native_menu)) return false;
  }
  return ::SetMenu(native, native_menu) != 0;
}

}  // namespace zorv::win32
