#include "sim/sim_window_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "platform/text.h"

namespace zorv::sim {
namespace {

// ShowWindow commands beyond the ones the robot names.
constexpr int kSwShowNoActivate = 4;
constexpr int kSwShowMinNoActive = 7;
constexpr int kSwShowNa = 8;
// SetWindowPos.
constexpr int kHwndNoTopmost = -2;
constexpr unsigned kSwpHideWindow = 0x0080;

std::string TextAt(LParam address) {
  if (address == 0) return {};
  return std::string(reinterpret_cast<const char*>(address));
}

// Copies at most max_count - 1 bytes of `text` and a NUL; returns the bytes copied.
int CopyText(std::string_view text, char* buffer, std::size_t max_count) {
  if (buffer == nullptr || max_count == 0) return 0;
  const std::size_t n = std::min(text.size(), max_count - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

bool Selects(const std::vector<Msg>& messages, Msg message) {
  return messages.empty() ||
         std::find(messages.begin(), messages.end(), message) != messages.end();
}

// A caption for a dump line: quoted, control bytes escaped, converted to UTF-8.
std::string QuoteCaption(std::string_view caption) {
  std::string escaped = "\"";
  for (char c : caption) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '\r': escaped += "\\r"; break;
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '"': escaped += "\\\""; break;
      case '\\': escaped += "\\\\"; break;
      default:
        if (b < 0x20 || b == 0x7F) {
          escaped += fmt::format("\\x{:02X}", b);
        } else {
          escaped += c;
        }
    }
  }
  escaped += '"';
  return Cp1252ToUtf8(escaped);
}

}  // namespace

SimWindowSystem::SimWindowSystem(EventLoop& loop) : loop_(loop) {}

SimWindowSystem::~SimWindowSystem() = default;

bool SimWindowSystem::Alive(Hwnd window, std::uint64_t serial) const {
  const Window* w = windows_.Find(window);
  return w != nullptr && w->serial == serial;
}

std::vector<Hwnd>* SimWindowSystem::SiblingsOf(const Window& window) {
  if (window.parent == kNoWindow) return &top_level_;
  Window* parent = windows_.Find(window.parent);
  return parent ? &parent->children : nullptr;
}

const std::vector<Hwnd>* SimWindowSystem::SiblingsOf(const Window& window) const {
  if (window.parent == kNoWindow) return &top_level_;
  const Window* parent = windows_.Find(window.parent);
  return parent ? &parent->children : nullptr;
}

// ---- Windows ------------------------------------------------------------------------

Hwnd SimWindowSystem::FindWindow(std::optional<std::string_view> class_name,
                                 std::optional<std::string_view> caption) {
  for (Hwnd h : top_level_) {
    const Window* w = windows_.Find(h);
    if (w == nullptr) continue;
    if (class_name && !EqualsIgnoreCase(w->class_name, *class_name)) continue;
    if (caption && !EqualsIgnoreCase(w->caption, *caption)) continue;
    return h;
  }
  return kNoWindow;
}

Hwnd SimWindowSystem::GetParent(Hwnd window) {
  const Window* w = windows_.Find(window);
  return w ? w->parent : kNoWindow;
}

Hwnd SimWindowSystem::GetWindow(Hwnd window, unsigned relation) {
  const Window* w = windows_.Find(window);
  if (w == nullptr) return kNoWindow;
  if (relation == kGwChild) return w->children.empty() ? kNoWindow : w->children.front();
  const std::vector<Hwnd>* siblings = SiblingsOf(*w);
  if (siblings == nullptr || siblings->empty()) return kNoWindow;
  const auto it = std::find(siblings->begin(), siblings->end(), window);
  if (it == siblings->end()) return kNoWindow;
  switch (relation) {
    case kGwHwndFirst:
      return siblings->front();
    case kGwHwndLast:
      return siblings->back();
    case kGwHwndNext:
      return std::next(it) == siblings->end() ? kNoWindow : *std::next(it);
    case kGwHwndPrev:
      return it == siblings->begin() ? kNoWindow : *std::prev(it);
    default:
      return kNoWindow;
  }
}

bool SimWindowSystem::IsWindow(Hwnd window) { return windows_.Find(window) != nullptr; }

std::string SimWindowSystem::GetClassName(Hwnd window) {
  const Window* w = windows_.Find(window);
  return w ? w->class_name : std::string();
}

Hwnd SimWindowSystem::SetFocus(Hwnd window) {
  if (windows_.Find(window) == nullptr) return kNoWindow;
  const Hwnd previous = GetFocus();
  if (previous == window) return previous;
  focus_ = window;
  SendMessage(window, kWmSetFocus, previous, 0);
  return previous;
}

Hwnd SimWindowSystem::GetFocus() { return windows_.Find(focus_) ? focus_ : kNoWindow; }

bool SimWindowSystem::ShowWindow(Hwnd window, int command) {
  Window* w = windows_.Find(window);
  if (w == nullptr) return false;
  const bool was_visible = w->visible;
  switch (command) {
    case kSwHide:
      w->visible = false;
      break;
    case kSwShowNormal:
    case kSwShowNoActivate:
    case kSwRestore:
      w->visible = true;
      w->show_state = ShowState::kNormal;
      break;
    case kSwShowMinimized:
    case kSwMinimize:
    case kSwShowMinNoActive:
      w->visible = true;
      w->show_state = ShowState::kMinimized;
      break;
    case kSwShowMaximized:
      w->visible = true;
      w->show_state = ShowState::kMaximized;
      break;
    case kSwShow:
    case kSwShowNa:
      w->visible = true;
      break;
    default:
      break;
  }
  return was_visible;
}

bool SimWindowSystem::IsWindowVisible(Hwnd window) {
  if (window == kNoWindow) return false;
  for (Hwnd h = window; h != kNoWindow;) {
    const Window* w = windows_.Find(h);
    if (w == nullptr || !w->visible) return false;
    h = w->parent;
  }
  return true;
}

bool SimWindowSystem::SetWindowPos(Hwnd window, int insert_after, int /*x*/, int /*y*/,
                                   int /*cx*/, int /*cy*/, unsigned flags) {
  Window* w = windows_.Find(window);
  if (w == nullptr) return false;
  if (insert_after == kHwndTopmost) {
    w->topmost = true;
    if (w->parent == kNoWindow) {
      std::erase(top_level_, window);
      top_level_.insert(top_level_.begin(), window);
    }
  } else if (insert_after == kHwndNoTopmost) {
    w->topmost = false;
  }
  if (flags & kSwpShowWindow) w->visible = true;
  if (flags & kSwpHideWindow) w->visible = false;
  return true;
}

LResult SimWindowSystem::SendMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  const Window* w = windows_.Find(window);
  if (w == nullptr) return 0;
  const std::uint64_t serial = w->serial;

  std::vector<HookId> selected;
  for (const auto& [id, hook] : hooks_) {
    if (hook.target == window && Selects(hook.messages, message)) selected.push_back(id);
  }
  for (HookId id : selected) {
    const auto it = hooks_.find(id);
    if (it == hooks_.end()) continue;  // removed by an earlier hook
    const std::shared_ptr<const MessageHookFn> fn = it->second.fn;
    (*fn)(window, message, wparam, lparam);
    if (!Alive(window, serial)) return 0;
  }

  // The copy keeps the procedure alive if it destroys its own window.
  const std::shared_ptr<const WindowProc> proc = windows_.Find(window)->proc;
  if (!proc) return DefWindowProc(window, message, wparam, lparam);
  return (*proc)(window, message, wparam, lparam);
}

bool SimWindowSystem::PostMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  const Window* w = windows_.Find(window);
  if (w == nullptr) return false;
  std::optional<std::string> text;
  if (message == kWmSetText && lparam != 0) text = TextAt(lparam);
  loop_.PostTask(Duration::zero(), [this, token = std::weak_ptr<int>(alive_token_), window,
                                    serial = w->serial, message, wparam, lparam,
                                    text = std::move(text)] {
    if (token.expired() || !Alive(window, serial)) return;
    SendMessage(window, message, wparam,
                text ? reinterpret_cast<LParam>(text->c_str()) : lparam);
  });
  return true;
}

int SimWindowSystem::GetWindowText(Hwnd window, char* buffer, int max_count) {
  if (buffer == nullptr || max_count <= 0) return 0;
  return static_cast<int>(SendMessage(window, kWmGetText, static_cast<WParam>(max_count),
                                      reinterpret_cast<LParam>(buffer)));
}

HookId SimWindowSystem::SetMessageHook(Hwnd target, std::vector<Msg> messages,
                                       MessageHookFn fn) {
  if (windows_.Find(target) == nullptr || !fn) return 0;
  const HookId id = next_hook_id_++;
  hooks_.emplace(id, Hook{target, std::move(messages),
                          std::make_shared<const MessageHookFn>(std::move(fn))});
  return id;
}

void SimWindowSystem::RemoveMessageHook(HookId id) { hooks_.erase(id); }

Hwnd SimWindowSystem::CreateWindow(const WindowSpec& window_spec) {
  Window* parent = nullptr;
  if (window_spec.parent != kNoWindow) {
    parent = windows_.Find(window_spec.parent);
    if (parent == nullptr || parent->destroying) return kNoWindow;
  }
  auto record = std::make_unique<Window>();
  record->serial = next_serial_++;
  record->class_name = window_spec.class_name;
  record->caption = window_spec.caption;
  record->parent = window_spec.parent;
  record->visible = window_spec.visible;
  if (window_spec.proc) record->proc = std::make_shared<const WindowProc>(window_spec.proc);
  const std::uint64_t serial = record->serial;
  const Hwnd window = windows_.Add(std::move(record));
  if (window == kNoWindow) return kNoWindow;
  if (parent) {
    parent->children.push_back(window);
  } else {
    top_level_.insert(top_level_.begin(), window);
  }

  const LResult created = SendMessage(window, kWmCreate, 0, 0);
  if (!Alive(window, serial)) return kNoWindow;
  if (created == -1) {
    DestroyWindow(window);
    return kNoWindow;
  }
  return window;
}

void SimWindowSystem::CollectSubtree(Hwnd window, std::vector<Hwnd>& post_order) const {
  const Window* w = windows_.Find(window);
  for (Hwnd child : w->children) {
    const Window* c = windows_.Find(child);
    // A child already being destroyed belongs to the call that started on it.
    if (c != nullptr && !c->destroying) CollectSubtree(child, post_order);
  }
  post_order.push_back(window);
}

bool SimWindowSystem::DestroyWindow(Hwnd window) {
  Window* w = windows_.Find(window);
  if (w == nullptr || w->destroying) return false;

  std::vector<Hwnd> doomed;
  CollectSubtree(window, doomed);
  for (Hwnd h : doomed) windows_.Find(h)->destroying = true;
  // Windows being destroyed refuse DestroyWindow and new children, so every doomed
  // window is still there after each WM_DESTROY, however the handlers re-enter.
  for (Hwnd h : doomed) SendMessage(h, kWmDestroy, 0, 0);

  if (std::vector<Hwnd>* siblings = SiblingsOf(*windows_.Find(window))) {
    std::erase(*siblings, window);
  }
  for (Hwnd h : doomed) {
    std::erase_if(hooks_, [h](const auto& entry) { return entry.second.target == h; });
    if (focus_ == h) focus_ = kNoWindow;
    // The record may be running its procedure further up the stack; that call holds
    // its own reference to the procedure.
    const std::unique_ptr<Window> record = windows_.Remove(h);
    if (record->menu != kNoMenu) DestroyMenu(record->menu);
  }
  return true;
}

LResult SimWindowSystem::DefWindowProc(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  Window* w = windows_.Find(window);
  if (w == nullptr) return 0;
  switch (message) {
    case kWmSetText:
      w->caption = TextAt(lparam);
      return 1;
    case kWmGetText:
      return CopyText(w->caption, reinterpret_cast<char*>(lparam), wparam);
    case kWmGetTextLength:
      return static_cast<LResult>(w->caption.size());
    case kWmClose:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

std::string SimWindowSystem::WindowCaption(Hwnd window) {
  const Window* w = windows_.Find(window);
  return w ? w->caption : std::string();
}

// ---- Menus --------------------------------------------------------------------------

Hmenu SimWindowSystem::CreateMenu() { return menus_.Add(std::make_unique<Menu>()); }

bool SimWindowSystem::DestroyMenu(Hmenu menu) {
  Menu* m = menus_.Find(menu);
  if (m == nullptr || m->destroying) return false;
  m->destroying = true;
  for (const MenuItemInfo& item : m->items) {
    if (item.popup != kNoMenu) DestroyMenu(item.popup);
  }
  menus_.Remove(menu);
  // Nothing may name the menu any more, however long its handle stays unused.
  windows_.ForEach([menu](Hwnd, Window& w) {
    if (w.menu == menu) w.menu = kNoMenu;
  });
  menus_.ForEach([menu](Hmenu, Menu& other) {
    for (MenuItemInfo& item : other.items) {
      if (item.popup == menu) item.popup = kNoMenu;
    }
  });
  return true;
}

bool SimWindowSystem::AppendMenu(Hmenu menu, unsigned flags, unsigned id_or_popup,
                                 std::string_view text) {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr) return false;
  return InsertMenu(menu, static_cast<unsigned>(m->items.size()), flags, id_or_popup, text);
}

bool SimWindowSystem::InsertMenu(Hmenu menu, unsigned position, unsigned flags,
                                 unsigned id_or_popup, std::string_view text) {
  Menu* m = menus_.Find(menu);
  if (m == nullptr) return false;
  MenuItemInfo item;
  item.flags = flags & ~kMfByPosition;
  if (flags & kMfPopup) {
    if (id_or_popup > 0xFFFF || menus_.Find(static_cast<Hmenu>(id_or_popup)) == nullptr) {
      return false;
    }
    item.popup = static_cast<Hmenu>(id_or_popup);
  } else {
    item.id = id_or_popup;
  }
  if (!(flags & kMfSeparator)) item.text = std::string(text);
  const std::size_t at = std::min<std::size_t>(position, m->items.size());
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return true;
}

bool SimWindowSystem::FindByCommand(Hmenu menu, unsigned id, std::vector<Hmenu>& visited,
                                    MenuItemRef& found) const {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr || std::find(visited.begin(), visited.end(), menu) != visited.end()) {
    return false;
  }
  visited.push_back(menu);
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    const MenuItemInfo& item = m->items[i];
    if (item.flags & kMfPopup) {
      if (FindByCommand(item.popup, id, visited, found)) return true;
    } else if (item.id == id) {
      found = MenuItemRef{menu, i};
      return true;
    }
  }
  return false;
}

std::optional<SimWindowSystem::MenuItemRef> SimWindowSystem::FindMenuItem(
    Hmenu menu, unsigned item, unsigned flags) const {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr) return std::nullopt;
  if (flags & kMfByPosition) {
    if (item >= m->items.size()) return std::nullopt;
    return MenuItemRef{menu, item};
  }
  std::vector<Hmenu> visited;
  MenuItemRef found;
  if (!FindByCommand(menu, item, visited, found)) return std::nullopt;
  return found;
}

bool SimWindowSystem::RemoveMenu(Hmenu menu, unsigned item, unsigned flags) {
  const std::optional<MenuItemRef> ref = FindMenuItem(menu, item, flags);
  if (!ref) return false;
  std::vector<MenuItemInfo>& items = menus_.Find(ref->menu)->items;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(ref->index));
  return true;
}

bool SimWindowSystem::SetMenu(Hwnd window, Hmenu menu) {
  Window* w = windows_.Find(window);
  if (w == nullptr) return false;
  if (menu != kNoMenu && menus_.Find(menu) == nullptr) return false;
  w->menu = menu;
  return true;
}

Hmenu SimWindowSystem::GetMenu(Hwnd window) {
  const Window* w = windows_.Find(window);
  return w ? w->menu : kNoMenu;
}

Hmenu SimWindowSystem::GetSubMenu(Hmenu menu, int position) {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    return kNoMenu;
  }
  return m->items[static_cast<std::size_t>(position)].popup;
}

int SimWindowSystem::GetMenuItemCount(Hmenu menu) {
  const Menu* m = menus_.Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

unsigned SimWindowSystem::GetMenuItemID(Hmenu menu, int position) {
  const Menu* m = menus_.Find(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    return kNoMenuItemId;
  }
  const MenuItemInfo& item = m->items[static_cast<std::size_t>(position)];
  return (item.flags & kMfPopup) ? kNoMenuItemId : item.id;
}

int SimWindowSystem::GetMenuString(Hmenu menu, unsigned item, char* buffer, int max_count,
                                   unsigned flags) {
  const std::optional<MenuItemRef> ref = FindMenuItem(menu, item, flags);
  if (!ref || buffer == nullptr || max_count <= 0) return 0;
  const MenuItemInfo& entry = menus_.Find(ref->menu)->items[ref->index];
  if (entry.flags & kMfSeparator) {
    buffer[0] = '\0';
    return 0;
  }
  return CopyText(entry.text, buffer, static_cast<std::size_t>(max_count));
}

// ---- Inspection ---------------------------------------------------------------------

std::vector<Hwnd> SimWindowSystem::TopLevelWindows() const { return top_level_; }

std::vector<Hwnd> SimWindowSystem::Children(Hwnd window) const {
  const Window* w = windows_.Find(window);
  return w ? w->children : std::vector<Hwnd>();
}

std::optional<ShowState> SimWindowSystem::GetShowState(Hwnd window) const {
  const Window* w = windows_.Find(window);
  if (w == nullptr) return std::nullopt;
  return w->show_state;
}

bool SimWindowSystem::IsTopmost(Hwnd window) const {
  const Window* w = windows_.Find(window);
  return w != nullptr && w->topmost;
}

std::vector<MenuItemInfo> SimWindowSystem::MenuItems(Hmenu menu) const {
  const Menu* m = menus_.Find(menu);
  return m ? m->items : std::vector<MenuItemInfo>();
}

void SimWindowSystem::DumpWindow(Hwnd window, int depth, std::string& out) const {
  const Window* w = windows_.Find(window);
  if (w == nullptr) return;
  out += fmt::format("{:{}}#{} {} {}", "", depth * 2, window, QuoteCaption(w->class_name),
                     QuoteCaption(w->caption));
  if (!w->visible) out += " hidden";
  if (w->show_state == ShowState::kMinimized) out += " minimized";
  if (w->show_state == ShowState::kMaximized) out += " maximized";
  if (w->topmost) out += " topmost";
  if (w->destroying) out += " destroying";
  if (w->menu != kNoMenu) out += fmt::format(" menu=#{}", w->menu);
  if (window == focus_) out += " focus";
  out += '\n';
  for (Hwnd child : w->children) DumpWindow(child, depth + 1, out);
}

std::string SimWindowSystem::DumpTree() const {
  std::string out;
  for (Hwnd h : top_level_) DumpWindow(h, 0, out);
  if (out.empty()) out = "(no windows)\n";
  return out;
}

}  // namespace zorv::sim
