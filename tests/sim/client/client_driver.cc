#include "client_driver.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace zorv::sim::testing {

template <typename Match>
Hwnd ClientDriver::Search(Hwnd parent, const Match& match) {
  for (Hwnd child = windows_.GetWindow(parent, kGwChild); child != kNoWindow;
       child = windows_.GetWindow(child, kGwHwndNext)) {
    if (match(child)) return child;
    if (const Hwnd below = Search(child, match)) return below;
  }
  return kNoWindow;
}

Hwnd ClientDriver::ChildByTitle(Hwnd parent, std::string_view title) {
  if (parent == kNoWindow) return kNoWindow;
  return Search(parent, [&](Hwnd w) { return Text(w).starts_with(title); });
}

Hwnd ClientDriver::ChildByClass(Hwnd parent, std::string_view class_name) {
  if (parent == kNoWindow) return kNoWindow;
  return Search(parent,
                [&](Hwnd w) { return EqualsIgnoreCase(windows_.GetClassName(w), class_name); });
}

std::string ClientDriver::Text(Hwnd window) {
  const auto n = windows_.SendMessage(window, kWmGetTextLength, 0, 0);
  if (n <= 0) return {};
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  windows_.SendMessage(window, kWmGetText, buffer.size(), reinterpret_cast<LParam>(buffer.data()));
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

void ClientDriver::SetText(Hwnd window, const std::string& text) {
  windows_.SendMessage(window, kWmSetText, 0, reinterpret_cast<LParam>(text.c_str()));
}

void ClientDriver::Click(Hwnd button) {
  windows_.SendMessage(button, kWmLButtonDown, 0, 0);
  windows_.SendMessage(button, kWmLButtonUp, 0, 0);
}

namespace {

std::string MenuString(WindowSystem& windows, Hmenu menu, int position) {
  char buffer[256] = {};
  windows.GetMenuString(menu, static_cast<unsigned>(position), buffer, sizeof buffer,
                        kMfByPosition);
  return buffer;
}

}  // namespace

std::vector<std::string> ClientDriver::MenuItems(std::string_view menu) {
  std::vector<std::string> items;
  const Hmenu bar = windows_.GetMenu(Frame());
  for (int i = 0; i < windows_.GetMenuItemCount(bar); ++i) {
    if (MenuString(windows_, bar, i) != menu) continue;
    const Hmenu popup = windows_.GetSubMenu(bar, i);
    for (int j = 0; j < windows_.GetMenuItemCount(popup); ++j) {
      items.push_back(MenuString(windows_, popup, j));
    }
  }
  return items;
}

bool ClientDriver::RunMenu(std::string_view menu, std::string_view item) {
  const Hwnd frame = Frame();
  const Hmenu bar = windows_.GetMenu(frame);
  for (int i = 0; i < windows_.GetMenuItemCount(bar); ++i) {
    if (MenuString(windows_, bar, i) != menu) continue;
    const Hmenu popup = windows_.GetSubMenu(bar, i);
    for (int j = 0; j < windows_.GetMenuItemCount(popup); ++j) {
      if (!MenuString(windows_, popup, j).starts_with(item)) continue;
      windows_.SendMessage(frame, kWmCommand, windows_.GetMenuItemID(popup, j), 0);
      return true;
    }
  }
  return false;
}

bool ClientDriver::WaitFor(const std::function<bool()>& found, double limit) {
  return loop_.Wait(found, Seconds(limit)) == WaitResult::kFound;
}

Hwnd ClientDriver::WaitForChild(std::string_view title, double limit) {
  Hwnd found = kNoWindow;
  WaitFor([&] { return (found = ChildByTitle(Frame(), title)) != kNoWindow; }, limit);
  return found;
}

Hwnd ClientDriver::WaitForTopLevel(std::string_view class_name, std::string_view caption,
                                   double limit) {
  Hwnd found = kNoWindow;
  WaitFor([&] { return (found = TopLevel(class_name, caption)) != kNoWindow; }, limit);
  return found;
}

Scenario ClientTestScenario(int generation) {
  Scenario s;
  s.seed = 7;
  ScenarioClient client;
  client.generation = generation;
  client.screen_name = "ZorvBot";
  client.in_room = true;
  client.latency_min = 0.05;
  client.latency_max = 0.4;
  s.client = client;
  s.mails = {{"Elvis - live 1977", MailBox::kFlashMail, false},
             {"Beatles bootleg", MailBox::kNew, false},
             {"Gone for good", MailBox::kFlashMail, true},
             {"Stones", MailBox::kBoth, false}};
  s.members = {{"Alice", true, MailboxState::kOk, ImState::kOn},
               {"Bob", true, MailboxState::kFull, ImState::kOff},
               {"Carol", true, MailboxState::kOk, ImState::kOffline},
               {"Dave", false, MailboxState::kFull, ImState::kOn}};
  s.private_rooms = {{"vip", 2}};
  return s;
}

}  // namespace zorv::sim::testing
