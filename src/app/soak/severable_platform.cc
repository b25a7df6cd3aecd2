#include "app/soak/severable_platform.h"

namespace zorv::soak {

void SeverableWindowSystem::Sever() {
  if (severed_) return;
  severed_ = true;
  for (HookId id : hooks_) windows_.RemoveMessageHook(id);
  hooks_.clear();
}

Hwnd SeverableWindowSystem::FindWindow(std::optional<std::string_view> class_name,
                                       std::optional<std::string_view> caption) {
  return severed_ ? kNoWindow : windows_.FindWindow(class_name, caption);
}

Hwnd SeverableWindowSystem::GetParent(Hwnd window) {
  return severed_ ? kNoWindow : windows_.GetParent(window);
}

Hwnd SeverableWindowSystem::GetWindow(Hwnd window, unsigned relation) {
  return severed_ ? kNoWindow : windows_.GetWindow(window, relation);
}

bool SeverableWindowSystem::IsWindow(Hwnd window) { return !severed_ && windows_.IsWindow(window); }

ProcessId SeverableWindowSystem::GetWindowProcessId(Hwnd window) {
  return severed_ ? kNoProcess : windows_.GetWindowProcessId(window);
}

std::string SeverableWindowSystem::GetClassName(Hwnd window) {
  return severed_ ? std::string() : windows_.GetClassName(window);
}

Hwnd SeverableWindowSystem::SetFocus(Hwnd window) {
  return severed_ ? kNoWindow : windows_.SetFocus(window);
}

Hwnd SeverableWindowSystem::GetFocus() { return severed_ ? kNoWindow : windows_.GetFocus(); }

bool SeverableWindowSystem::ShowWindow(Hwnd window, int command) {
  return !severed_ && windows_.ShowWindow(window, command);
}

bool SeverableWindowSystem::IsWindowVisible(Hwnd window) {
  return !severed_ && windows_.IsWindowVisible(window);
}

bool SeverableWindowSystem::SetWindowPos(Hwnd window, int insert_after, int x, int y, int cx,
                                         int cy, unsigned flags) {
  return !severed_ && windows_.SetWindowPos(window, insert_after, x, y, cx, cy, flags);
}

void SeverableWindowSystem::ReleaseCapture() {
  if (!severed_) windows_.ReleaseCapture();
}

LResult SeverableWindowSystem::SendMessage(Hwnd window, Msg message, WParam wparam,
                                           LParam lparam) {
  return severed_ ? 0 : windows_.SendMessage(window, message, wparam, lparam);
}

bool SeverableWindowSystem::PostMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  return !severed_ && windows_.PostMessage(window, message, wparam, lparam);
}

int SeverableWindowSystem::GetWindowText(Hwnd window, char* buffer, int max_count) {
  if (!severed_) return windows_.GetWindowText(window, buffer, max_count);
  if (buffer != nullptr && max_count > 0) buffer[0] = '\0';
  return 0;
}

Hmenu SeverableWindowSystem::GetMenu(Hwnd window) { return severed_ ? 0 : windows_.GetMenu(window); }

Hmenu SeverableWindowSystem::GetSubMenu(Hmenu menu, int position) {
  return severed_ ? 0 : windows_.GetSubMenu(menu, position);
}

int SeverableWindowSystem::GetMenuItemCount(Hmenu menu) {
  return severed_ ? -1 : windows_.GetMenuItemCount(menu);
}

unsigned SeverableWindowSystem::GetMenuItemID(Hmenu menu, int position) {
  return severed_ ? kNoMenuItemId : windows_.GetMenuItemID(menu, position);
}

int SeverableWindowSystem::GetMenuString(Hmenu menu, unsigned item, char* buffer, int max_count,
                                         unsigned flags) {
  return severed_ ? 0 : windows_.GetMenuString(menu, item, buffer, max_count, flags);
}

HookId SeverableWindowSystem::SetMessageHook(Hwnd target, std::vector<Msg> messages,
                                             MessageHookFn fn) {
  if (severed_) return 0;
  const HookId id = windows_.SetMessageHook(target, std::move(messages), std::move(fn));
  if (id != 0) hooks_.insert(id);
  return id;
}

void SeverableWindowSystem::RemoveMessageHook(HookId id) {
  if (severed_ || hooks_.erase(id) == 0) return;
  windows_.RemoveMessageHook(id);
}

std::uint64_t SeverableWindowSystem::TreeSerial() {
  return severed_ ? WindowSystem::TreeSerial() : windows_.TreeSerial();
}

}  // namespace zorv::soak
