#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/event_loop.h"
#include "platform/window_host.h"
#include "platform/window_system.h"
#include "sim/handle_table.h"

namespace zorv::sim {

enum class ShowState { kNormal, kMinimized, kMaximized };

// One entry of a menu, as the viewer and tests see it.
struct MenuItemInfo {
  unsigned flags = 0;   // kMfString, kMfSeparator, kMfPopup, kMfGrayed, kMfChecked
  unsigned id = 0;      // the command id (not meaningful for a pop-up entry)
  Hmenu popup = kNoMenu;
  std::string text;     // "&" markers and TAB + accelerator kept
};

// The simulated 16-bit window system: a tree of windows with classes, captions, window
// procedures and menus, seen by the robot through WindowSystem and by the simulated
// client through WindowHost.
//
// Order: children keep creation order (a new child goes last); a new top-level window
// goes first among the top-level windows, and SetWindowPos(kHwndTopmost) moves a window
// to the front. FindWindow and GetWindow follow this order.
//
// Re-entrancy: a window procedure or hook may create and destroy windows, send further
// messages and run the event loop (Yield, Pause, Wait). Every call looks its window up
// again after each callback, so a window destroyed meanwhile simply gets nothing more.
//
// Handles: windows and menus each draw from a 16-bit space; a destroyed window's handle
// is given out again only after every other value has been used once, oldest freed
// first, so a handle kept across a wait names nothing rather than a new window.
class SimWindowSystem : public WindowSystem, public WindowHost {
 public:
  explicit SimWindowSystem(EventLoop& loop);
  SimWindowSystem(const SimWindowSystem&) = delete;
  SimWindowSystem& operator=(const SimWindowSystem&) = delete;
  ~SimWindowSystem() override;

  // WindowSystem.
  Hwnd FindWindow(std::optional<std::string_view> class_name,
                  std::optional<std::string_view> caption) override;
  Hwnd GetParent(Hwnd window) override;
  Hwnd GetWindow(Hwnd window, unsigned relation) override;
  bool IsWindow(Hwnd window) override;
  ProcessId GetWindowProcessId(Hwnd window) override;
  std::string GetClassName(Hwnd window) override;
  // Sends WM_SETFOCUS (wParam: the window that had the focus) when the focus moves.
  Hwnd SetFocus(Hwnd window) override;
  Hwnd GetFocus() override;
  // Returns whether the window was visible before.
  bool ShowWindow(Hwnd window, int command) override;
  // True when the window and all its ancestors are visible.
  bool IsWindowVisible(Hwnd window) override;
  // kHwndTopmost marks the window topmost and moves it to the front; kSwpShowWindow
  // shows it. Positions and sizes are not kept.
  bool SetWindowPos(Hwnd window, int insert_after, int x, int y, int cx, int cy,
                    unsigned flags) override;
  void ReleaseCapture() override {}
  // The window's hooks for this message, in the order they were set, then its
  // procedure (DefWindowProc when it has none). 0 for a window that is gone, or that
  // a hook destroyed.
  LResult SendMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) override;
  // Delivered at the next yield unless the window is gone by then. The text of a
  // WM_SETTEXT is copied now; other lParams travel as they are.
  bool PostMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) override;
  int GetWindowText(Hwnd window, char* buffer, int max_count) override;
  // Compares captions where it can, and sends WM_GETTEXT only to windows whose
  // procedure or hooks might answer it.
  Hwnd FindChildWithText(Hwnd parent, std::string_view text, Hwnd after = kNoWindow) override;
  Hmenu GetMenu(Hwnd window) override;
  Hmenu GetSubMenu(Hmenu menu, int position) override;
  int GetMenuItemCount(Hmenu menu) override;
  unsigned GetMenuItemID(Hmenu menu, int position) override;
  // kMfByPosition, or by command (the first item with that id, sub-menus searched depth
  // first). A separator writes just the NUL (when max_count > 0).
  int GetMenuString(Hmenu menu, unsigned item, char* buffer, int max_count,
                    unsigned flags) override;
  // An empty `messages` list selects every message. 0 when `target` is not a window.
  HookId SetMessageHook(Hwnd target, std::vector<Msg> messages, MessageHookFn fn) override;
  void RemoveMessageHook(HookId id) override;

  // WindowHost.
  // Each program started on the simulated desktop is a process of its own.
  ProcessId BeginProcess() override { return ++last_process_; }
  // Sends WM_CREATE; a procedure that answers it with -1 refuses the window (0). A
  // window being destroyed takes no new children.
  Hwnd CreateWindow(const WindowDescription& description) override;
  // Sends WM_DESTROY to the window's descendants (children before parents) and then to
  // the window, and only then removes them all, with their hooks and menus. Returns
  // false for a window that is gone or already being destroyed.
  bool DestroyWindow(Hwnd window) override;
  LResult DefWindowProc(Hwnd window, Msg message, WParam wparam, LParam lparam) override;
  std::string WindowCaption(Hwnd window) override;
  std::uint64_t TreeSerial() override { return tree_serial_; }
  // Moves with every change of any menu, not only the window's.
  std::uint64_t MenuSerial(Hwnd) override { return menu_serial_; }
  Hmenu CreateMenu() override;
  // Destroys the pop-up menus reached from it as well.
  bool DestroyMenu(Hmenu menu) override;
  bool AppendMenu(Hmenu menu, unsigned flags, unsigned id_or_popup,
                  std::string_view text) override;
  // Always by position.
  bool InsertMenu(Hmenu menu, unsigned position, unsigned flags, unsigned id_or_popup,
                  std::string_view text) override;
  // By position, or by command (sub-menus searched). A removed pop-up menu lives on.
  bool RemoveMenu(Hmenu menu, unsigned item, unsigned flags) override;
  // Menu 0 takes the window's menu away; a stale menu handle is refused.
  bool SetMenu(Hwnd window, Hmenu menu) override;

  // For tests, tracing and the viewer.
  // One line a window, indented by depth: handle, class, caption, and flags.
  std::string DumpTree() const;
  std::vector<Hwnd> TopLevelWindows() const;
  std::vector<Hwnd> Children(Hwnd window) const;
  std::optional<ShowState> GetShowState(Hwnd window) const;
  bool IsTopmost(Hwnd window) const;
  std::vector<MenuItemInfo> MenuItems(Hmenu menu) const;
  std::size_t window_count() const { return windows_.size(); }
  std::size_t menu_count() const { return menus_.size(); }

 private:
  // Siblings are a doubly linked list through the handles, so stepping to a neighbour,
  // unlinking and moving to the front take constant time however many siblings there are.
  struct Window {
    std::uint64_t serial = 0;  // unique for the life of the system
    std::string class_name;
    std::string caption;
    Hwnd parent = kNoWindow;
    Hwnd first_child = kNoWindow;
    Hwnd last_child = kNoWindow;
    Hwnd prev = kNoWindow;  // siblings
    Hwnd next = kNoWindow;
    // This window's hooks, in the order they were set (ids only grow).
    std::vector<HookId> hooks;
    bool visible = true;
    ShowState show_state = ShowState::kNormal;
    bool topmost = false;
    ProcessId process = kNoProcess;
    bool destroying = false;
    WindowProc proc;  // empty: DefWindowProc
    // Its text is its caption for anyone who asks: no procedure or hook answers it.
    bool default_text = false;
    Hmenu menu = kNoMenu;
  };
  struct Menu {
    std::vector<MenuItemInfo> items;
    bool destroying = false;
  };
  struct Hook {
    Hwnd target = kNoWindow;
    std::vector<Msg> messages;  // empty: all
    std::shared_ptr<const MessageHookFn> fn;
  };
  // Where a by-command search found an item.
  struct MenuItemRef {
    Hmenu menu = kNoMenu;
    std::size_t index = 0;
  };

  // The ends of a sibling list: a window's children, or the top-level windows.
  struct SiblingList {
    Hwnd* first;
    Hwnd* last;
  };

  // Whether the window's text may be read from its caption without a message: what its
  // procedure and hooks would have answered.
  bool TextIsCaption(const Window& w, Msg message) const {
    return (!w.proc || w.default_text) && (w.hooks.empty() || !HookSelects(w, message));
  }
  bool HookSelects(const Window& w, Msg message) const;
  // True while `window` still names the window with `serial`.
  bool Alive(Hwnd window, std::uint64_t serial) const;
  // The list that holds `window`; null when its parent is gone.
  std::optional<SiblingList> SiblingsOf(const Window& window);
  void LinkFirst(Hwnd window, Window& w, SiblingList list);
  void LinkLast(Hwnd window, Window& w, SiblingList list);
  void Unlink(Window& w, SiblingList list);
  Hwnd FirstSibling(const Window& window) const;
  void CollectSubtree(Hwnd window, std::vector<Hwnd>& post_order) const;
  std::optional<MenuItemRef> FindMenuItem(Hmenu menu, unsigned item, unsigned flags) const;
  bool FindByCommand(Hmenu menu, unsigned id, std::vector<Hmenu>& visited,
                     MenuItemRef& found) const;
  void DumpWindow(Hwnd window, int depth, std::string& out) const;
  // Copies at most max_count - 1 bytes of `text` and a NUL; returns the bytes copied.
  static int CopyText(std::string_view text, char* buffer, std::size_t max_count);

  EventLoop& loop_;
  HandleTable<Window> windows_;
  HandleTable<Menu> menus_;
  Hwnd first_top_ = kNoWindow;  // the top-level windows, front first
  Hwnd last_top_ = kNoWindow;
  std::unordered_map<HookId, Hook> hooks_;
  HookId next_hook_id_ = 1;
  std::uint64_t next_serial_ = 1;
  // Moves with every change TreeSerial() reports.
  std::uint64_t tree_serial_ = 1;
  ProcessId last_process_ = kNoProcess;
  // Moves with every change MenuSerial() reports.
  std::uint64_t menu_serial_ = 1;
  Hwnd focus_ = kNoWindow;
  // Window procedures running now, and the records of windows destroyed meanwhile, kept
  // until the last of those procedures has returned.
  int procedures_running_ = 0;
  std::vector<std::unique_ptr<Window>> graveyard_;
  // Posted messages hold a weak reference, so they do nothing once this system is gone.
  std::shared_ptr<int> alive_token_ = std::make_shared<int>(0);
};

}  // namespace zorv::sim
