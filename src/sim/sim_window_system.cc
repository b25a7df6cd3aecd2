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

int SimWindowSystem::CopyText(std::string_view text, char* buffer, std::size_t max_count) {
  if (buffer == nullptr || max_count == 0) return 0;
  const std::size_t n = std::min(text.size(), max_count - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

SimWindowSystem::~SimWindowSystem() = default;

bool SimWindowSystem::HookSelects(const Window& w, Msg message) const {
  for (HookId id : w.hooks) {
    if (Selects(hooks_.at(id).messages, message)) return true;
  }
  return false;
}

bool SimWindowSystem::Alive(Hwnd window, std::uint64_t serial) const {
  const Window* w = windows_.Find(window);
  return w != nullptr && w->serial == serial;
}

std::optional<SimWindowSystem::SiblingList> SimWindowSystem::SiblingsOf(const Window& window) {
  if (window.parent == kNoWindow) return SiblingList{&first_top_, &last_top_};
  Window* parent = windows_.Find(window.parent);
  if (parent == nullptr) return std::nullopt;
  return SiblingList{&parent->first_child, &parent->last_child};
}

void SimWindowSystem::LinkFirst(Hwnd window, Window& w, SiblingList list) {
  w.prev = kNoWindow;
  w.next = *list.first;
  if (Window* old_first = windows_.Find(*list.first)) old_first->prev = window;
  *list.first = window;
  if (*list.last == kNoWindow) *list.last = window;
}

void SimWindowSystem::LinkLast(Hwnd window, Window& w, SiblingList list) {
  w.next = kNoWindow;
  w.prev = *list.last;
  if (Window* old_last = windows_.Find(*list.last)) old_last->next = window;
  *list.last = window;
  if (*list.first == kNoWindow) *list.first = window;
}

void SimWindowSystem::Unlink(Window& w, SiblingList list) {
  if (Window* prev = windows_.Find(w.prev)) {
    prev->next = w.next;
  } else {
    *list.first = w.next;
  }
  if (Window* next = windows_.Find(w.next)) {
    next->prev = w.prev;
  } else {
    *list.last = w.prev;
  }
  w.prev = w.next = kNoWindow;
}

Hwnd SimWindowSystem::FirstSibling(const Window& window) const {
  if (window.parent == kNoWindow) return first_top_;
  const Window* parent = windows_.Find(window.parent);
  return parent ? parent->first_child : kNoWindow;
}

// ---- Windows ------------------------------------------------------------------------

Hwnd SimWindowSystem::FindWindow(std::optional<std::string_view> class_name,
                                 std::optional<std::string_view> caption) {
  for (Hwnd h = first_top_; h != kNoWindow;) {
    const Window* w = windows_.Find(h);
    if (w == nullptr) break;
    if ((!class_name || EqualsIgnoreCase(w->class_name, *class_name)) &&
        (!caption || EqualsIgnoreCase(w->caption, *caption))) {
      return h;
    }
    h = w->next;
  }
  return kNoWindow;
}

ProcessId SimWindowSystem::GetWindowProcessId(Hwnd window) {
  const Window* w = windows_.Find(window);
  return w ? w->process : kNoProcess;
}

Hwnd SimWindowSystem::GetParent(Hwnd window) {
  const Window* w = windows_.Find(window);
  return w ? w->parent : kNoWindow;
}

Hwnd SimWindowSystem::GetWindow(Hwnd window, unsigned relation) {
  const Window* w = windows_.Find(window);
  if (w == nullptr) return kNoWindow;
  if (relation == kGwChild) return w->first_child;
  // A window whose parent is gone is in no list (its destruction is under way).
  if (w->parent != kNoWindow && windows_.Find(w->parent) == nullptr) return kNoWindow;
  switch (relation) {
    case kGwHwndFirst:
      return FirstSibling(*w);
    case kGwHwndLast:
      return w->parent == kNoWindow ? last_top_ : windows_.Find(w->parent)->last_child;
    case kGwHwndNext:
      return w->next;
    case kGwHwndPrev:
      return w->prev;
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
    if (w->parent == kNoWindow && first_top_ != window) {
      const SiblingList top{&first_top_, &last_top_};
      Unlink(*w, top);
      LinkFirst(window, *w, top);
      ++tree_serial_;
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
  // The robot reads texts far more often than it does anything else; most are captions.
  if (message == kWmGetText && TextIsCaption(*w, message)) {
    return CopyText(w->caption, reinterpret_cast<char*>(lparam), wparam);
  }
  if (message == kWmGetTextLength && TextIsCaption(*w, message)) {
    return static_cast<LResult>(w->caption.size());
  }
  const std::uint64_t serial = w->serial;

  if (!w->hooks.empty()) {
    // The hooks set when the message arrives; one removed by an earlier hook is skipped,
    // one set meanwhile waits for the next message.
    std::vector<HookId> selected;
    for (HookId id : w->hooks) {
      if (Selects(hooks_.at(id).messages, message)) selected.push_back(id);
    }
    for (HookId id : selected) {
      const auto it = hooks_.find(id);
      if (it == hooks_.end()) continue;
      const std::shared_ptr<const MessageHookFn> fn = it->second.fn;
      (*fn)(window, message, wparam, lparam);
      if (!Alive(window, serial)) return 0;
    }
    w = windows_.Find(window);
  }

  if (!w->proc) return DefWindowProc(window, message, wparam, lparam);
  // A procedure that destroys its own window goes on running: the record waits in the
  // graveyard until no procedure runs any more.
  ++procedures_running_;
  struct Done {
    SimWindowSystem& system;
    ~Done() {
      if (--system.procedures_running_ == 0) system.graveyard_.clear();
    }
  } done{*this};
  return w->proc(window, message, wparam, lparam);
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

Hwnd SimWindowSystem::FindChildWithText(Hwnd parent, std::string_view text, Hwnd after) {
  const Window* from = windows_.Find(after == kNoWindow ? parent : after);
  if (from == nullptr) return kNoWindow;
  // As GetWindow would step: nowhere from a window whose parent is gone.
  if (after != kNoWindow && from->parent != kNoWindow && windows_.Find(from->parent) == nullptr) {
    return kNoWindow;
  }
  Hwnd h = after == kNoWindow ? from->first_child : from->next;
  while (h != kNoWindow) {
    const Window* w = windows_.Find(h);
    if (w == nullptr) return kNoWindow;
    if (TextIsCaption(*w, kWmGetText)) {
      if (w->caption == text) return h;
      h = w->next;
      continue;
    }
    // A procedure or hook answers, and may change the tree meanwhile: the next step is
    // taken from where the tree stands then.
    std::string buffer(text.size() + 2, '\0');
    const int copied = GetWindowText(h, buffer.data(), static_cast<int>(buffer.size()));
    if (copied >= 0 && static_cast<std::size_t>(copied) == text.size() &&
        std::string_view(buffer.data(), text.size()) == text) {
      return h;
    }
    h = GetWindow(h, kGwHwndNext);
  }
  return kNoWindow;
}

HookId SimWindowSystem::SetMessageHook(Hwnd target, std::vector<Msg> messages,
                                       MessageHookFn fn) {
  Window* w = windows_.Find(target);
  if (w == nullptr || !fn) return 0;
  const HookId id = next_hook_id_++;
  hooks_.emplace(id, Hook{target, std::move(messages),
                          std::make_shared<const MessageHookFn>(std::move(fn))});
  w->hooks.push_back(id);
  return id;
}

void SimWindowSystem::RemoveMessageHook(HookId id) {
  const auto it = hooks_.find(id);
  if (it == hooks_.end()) return;
  if (Window* w = windows_.Find(it->second.target)) std::erase(w->hooks, id);
  hooks_.erase(it);
}

Hwnd SimWindowSystem::CreateWindow(const WindowDescription& description) {
  Window* parent = nullptr;
  if (description.parent != kNoWindow) {
    parent = windows_.Find(description.parent);
    if (parent == nullptr || parent->destroying) return kNoWindow;
  }
  auto record = std::make_unique<Window>();
  record->serial = next_serial_++;
  record->class_name = description.class_name;
  // A caption is a NUL-terminated text: what follows a NUL is not kept.
  record->caption = description.caption.substr(0, description.caption.find('\0'));
  record->parent = description.parent;
  record->visible = description.visible;
  record->process = description.process != kNoProcess || parent == nullptr
                        ? description.process
                        : parent->process;
  record->proc = description.proc;
  record->default_text = description.default_text;
  const std::uint64_t serial = record->serial;
  const Hwnd window = windows_.Add(std::move(record));
  if (window == kNoWindow) return kNoWindow;
  Window& created_window = *windows_.Find(window);
  if (parent) {
    LinkLast(window, created_window, SiblingList{&parent->first_child, &parent->last_child});
  } else {
    LinkFirst(window, created_window, SiblingList{&first_top_, &last_top_});
  }
  ++tree_serial_;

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
  for (Hwnd child = w->first_child; child != kNoWindow;) {
    const Window* c = windows_.Find(child);
    if (c == nullptr) break;
    // A child already being destroyed belongs to the call that started on it.
    if (!c->destroying) CollectSubtree(child, post_order);
    child = c->next;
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

  Window& root = *windows_.Find(window);
  if (const std::optional<SiblingList> siblings = SiblingsOf(root)) Unlink(root, *siblings);
  ++tree_serial_;
  for (Hwnd h : doomed) {
    for (HookId id : windows_.Find(h)->hooks) hooks_.erase(id);
    if (focus_ == h) focus_ = kNoWindow;
    // The record may be running its procedure further up the stack.
    std::unique_ptr<Window> record = windows_.Remove(h);
    if (record->menu != kNoMenu) DestroyMenu(record->menu);
    if (procedures_running_ > 0) graveyard_.push_back(std::move(record));
  }
  return true;
}

LResult SimWindowSystem::DefWindowProc(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  Window* w = windows_.Find(window);
  if (w == nullptr) return 0;
  switch (message) {
    case kWmSetText:
      // In place: a window whose text is set again and again keeps its buffer.
      if (lparam == 0) {
        w->caption.clear();
      } else {
        w->caption.assign(reinterpret_cast<const char*>(lparam));
      }
      ++tree_serial_;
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

// ---- Inspection ---------------------------------------------------------------------

std::vector<Hwnd> SimWindowSystem::TopLevelWindows() const {
  std::vector<Hwnd> out;
  for (Hwnd h = first_top_; h != kNoWindow;) {
    const Window* w = windows_.Find(h);
    if (w == nullptr) break;
    out.push_back(h);
    h = w->next;
  }
  return out;
}

std::vector<Hwnd> SimWindowSystem::Children(Hwnd window) const {
  std::vector<Hwnd> out;
  const Window* w = windows_.Find(window);
  if (w == nullptr) return out;
  for (Hwnd h = w->first_child; h != kNoWindow;) {
    const Window* c = windows_.Find(h);
    if (c == nullptr) break;
    out.push_back(h);
    h = c->next;
  }
  return out;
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
  for (Hwnd child : Children(window)) DumpWindow(child, depth + 1, out);
}

std::string SimWindowSystem::DumpTree() const {
  std::string out;
  for (Hwnd h : TopLevelWindows()) DumpWindow(h, 0, out);
  if (out.empty()) out = "(no windows)\n";
  return out;
}

}  // namespace zorv::sim
