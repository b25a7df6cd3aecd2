#include "platform/win32/win32_window_system.h"

#include <algorithm>
#include <utility>

// The hosting side: real windows and menus of this process whose procedures are the given
// WindowProcs, seeing the 16-bit message numbers.
namespace zorv::win32 {

struct Win32WindowSystem::CreateContext {
  Win32WindowSystem* self;
  std::shared_ptr<const WindowProc> proc;
};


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
  // The stored caption, whole however long: its length first, then the text, both from
  // the default procedure so that the window's own procedure is not asked.
  const LRESULT length = DefWindowProcW(native, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = DefWindowProcW(native, WM_GETTEXT, static_cast<WPARAM>(wide.size()),
                                     reinterpret_cast<LPARAM>(wide.data()));
  const int n = static_cast<int>(std::clamp<LRESULT>(got, 0, length));
  if (n == 0) return {};
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), n, text.data(), bytes, nullptr, nullptr);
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
