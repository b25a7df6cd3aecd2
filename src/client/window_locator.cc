#include "client/window_locator.h"

#include <vector>

#include "client/document_windows.h"
#include "client/window_search.h"
#include "platform/text.h"

namespace zorv {
namespace {

constexpr std::string_view kClientFrameClass = "AOL Frame25";

}  // namespace

Hwnd FindClientFrame(Desktop& desk) {
  ClientBinding& binding = desk.client_binding;
  if (!binding.ever_bound) {
    const ClientFrameId found = FindNewestClientFrame(desk);
    if (found.empty()) return kNoWindow;
    BindClientFrame(desk, found);
  }
  return BoundClientFrame(desk).frame;
}

ClientFrameId FindNewestClientFrame(Desktop& desk) {
  const Hwnd frame = desk.windows.FindWindow(kClientFrameClass, std::nullopt);
  return {frame, desk.windows.GetWindowProcessId(frame)};
}

ClientFrameId FindOtherClientFrame(Desktop& desk, const ClientFrameId& besides) {
  // No window before the first FindWindow finds is a client frame.
  for (Hwnd w = desk.windows.FindWindow(kClientFrameClass, std::nullopt); w != kNoWindow;
       w = desk.windows.GetWindow(w, kGwHwndNext)) {
    if (!EqualsIgnoreCase(desk.windows.GetClassName(w), kClientFrameClass)) continue;
    const ClientFrameId id{w, desk.windows.GetWindowProcessId(w)};
    if (id != besides) return id;
  }
  return {};
}

bool IsLiveClientFrame(Desktop& desk, const ClientFrameId& id) {
  return desk.windows.IsWindow(id.frame) && desk.windows.GetWindowProcessId(id.frame) == id.process;
}

ClientFrameId BoundClientFrame(Desktop& desk) {
  const ClientFrameId& bound = desk.client_binding.bound;
  return IsLiveClientFrame(desk, bound) ? bound : ClientFrameId{};
}

void BindClientFrame(Desktop& desk, const ClientFrameId& id) {
  desk.client_binding.bound = id;
  desk.client_binding.ever_bound = true;
  desk.client_library.FollowClientFrame(id.frame);
}

std::string ReadWindowText(Desktop& desk, Hwnd window) {
  const LResult n = desk.windows.SendMessage(window, kWmGetTextLength, 0, 0);
  if (n <= 0) return {};
  // n characters and room for the NUL the window writes after them.
  std::string buffer(static_cast<std::size_t>(n) + 1, ' ');
  buffer[static_cast<std::size_t>(n)] = '\0';
  desk.windows.SendMessage(window, kWmGetText, static_cast<WParam>(n + 1),
                        reinterpret_cast<LParam>(buffer.data()));
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

std::string CutAtNull(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return std::string(nul == std::string_view::npos ? text : text.substr(0, nul));
}

std::string CutAtNull(const std::any& value) {
  if (const auto* s = std::any_cast<std::string>(&value)) return CutAtNull(std::string_view(*s));
  if (const auto* v = std::any_cast<std::string_view>(&value)) return CutAtNull(*v);
  if (const auto* c = std::any_cast<const char*>(&value)) {
    return *c == nullptr ? std::string() : std::string(*c);
  }
  return {};
}

Hwnd FindWelcomeWindow(Desktop& desk) {
  // The documents' captions as far as "Welcome," in one read (one request across processes).
  constexpr std::string_view kWelcome = "Welcome,";
  for (const ChildText& document :
       desk.windows.ReadChildTexts(FindMdiClient(desk), static_cast<int>(kWelcome.size()) + 1)) {
    if (document.text != kWelcome) continue;
    // A mail or a mail being written whose subject begins so is none.
    if (!HasAnyLabel(desk, document.child, {"Forward", "Subject:"})) return document.child;
  }
  return kNoWindow;
}

std::string GetScreenName(Desktop& desk) {
  const Hwnd welcome = FindWelcomeWindow(desk);
  if (welcome == kNoWindow) return std::string(kNotOnline);
  const LResult n = desk.windows.SendMessage(welcome, kWmGetTextLength, 0, 0);
  if (n <= 0) return std::string(kNotOnline);
  // The size passed is n, so the caption's last character (the "!") is not copied.
  std::string buffer(static_cast<std::size_t>(n), '\0');
  desk.windows.SendMessage(welcome, kWmGetText, static_cast<WParam>(n),
                        reinterpret_cast<LParam>(buffer.data()));
  // The name starts after the comma and the blank that follows it.
  const std::size_t start = buffer.find(',');
  if (start == std::string::npos || start + 2 >= buffer.size()) return {};
  return CutAtNull(std::string_view(buffer).substr(start + 2));
}

bool IsSignedOn(Desktop& desk) {
  return FindWelcomeWindow(desk) != kNoWindow;
}

ClientSession CurrentClientSession(Desktop& desk) {
  return {FindClientFrame(desk), FindWelcomeWindow(desk)};
}

bool IsSameClientSession(Desktop& desk, const ClientSession& session) {
  return session.welcome != kNoWindow && desk.windows.IsWindow(session.frame) &&
         FindWelcomeWindow(desk) == session.welcome;
}

int GetClientVersion(Desktop& desk) {
  const Hwnd welcome = FindWelcomeWindow(desk);
  return findchildbyclass(desk.windows, welcome, "RICHCNTL") == kNoWindow ? 25 : 3;
}

std::string GetDialogMessage(Desktop& desk, Hwnd dialog) {
  const Hwnd icon = findchildbyclass(desk.windows, dialog, "STATIC");
  const std::string text = ReadWindowText(desk, desk.windows.GetWindow(icon, kGwHwndNext));
  return text.empty() ? ReadWindowText(desk, icon) : text;
}

}  // namespace zorv
