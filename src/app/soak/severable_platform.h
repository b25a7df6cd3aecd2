#pragma once

#include <set>

#include "platform/client_library.h"
#include "platform/window_system.h"

namespace zorv::soak {

// The chat client's window system as one robot process reaches it: every call goes
// through until Sever(), as when the process is killed; after it, every call finds
// nothing and does nothing, and the robot's message hooks are gone.
class SeverableWindowSystem : public WindowSystem {
 public:
  explicit SeverableWindowSystem(WindowSystem& windows) : windows_(windows) {}
  ~SeverableWindowSystem() override { Sever(); }

  void Sever();
  bool severed() const { return severed_; }

  Hwnd FindWindow(std::optional<std::string_view> class_name,
                  std::optional<std::string_view> caption) override;
  Hwnd GetParent(Hwnd window) override;
  Hwnd GetWindow(Hwnd window, unsigned relation) override;
  bool IsWindow(Hwnd window) override;
  ProcessId GetWindowProcessId(Hwnd window) override;
  std::string GetClassName(Hwnd window) override;
  Hwnd SetFocus(Hwnd window) override;
  Hwnd GetFocus() override;
  bool ShowWindow(Hwnd window, int command) override;
  bool IsWindowVisible(Hwnd window) override;
  bool SetWindowPos(Hwnd window, int insert_after, int x, int y, int cx, int cy,
                    unsigned flags) override;
  void ReleaseCapture() override;
  LResult SendMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) override;
  bool PostMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) override;
  int GetWindowText(Hwnd window, char* buffer, int max_count) override;
  Hmenu GetMenu(Hwnd window) override;
  Hmenu GetSubMenu(Hmenu menu, int position) override;
  int GetMenuItemCount(Hmenu menu) override;
  unsigned GetMenuItemID(Hmenu menu, int position) override;
  int GetMenuString(Hmenu menu, unsigned item, char* buffer, int max_count,
                    unsigned flags) override;
  HookId SetMessageHook(Hwnd target, std::vector<Msg> messages, MessageHookFn fn) override;
  void RemoveMessageHook(HookId id) override;
  std::uint64_t TreeSerial() override;

 private:
  WindowSystem& windows_;
  std::set<HookId> hooks_;
  bool severed_ = false;
};

// The client's helper library, likewise.
class SeverableClientLibrary : public ClientLibrary {
 public:
  explicit SeverableClientLibrary(ClientLibrary& library) : library_(library) {}
  void Sever() { severed_ = true; }
  int AOLGetList(int position, char* buffer, std::size_t size) override {
    return severed_ ? 0 : library_.AOLGetList(position, buffer, size);
  }
  void FollowClientFrame(Hwnd frame) override {
    if (!severed_) library_.FollowClientFrame(frame);
  }

 private:
  ClientLibrary& library_;
  bool severed_ = false;
};

}  // namespace zorv::soak
