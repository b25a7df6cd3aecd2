#include "gui/client_snapshot.h"

#include <memory>
#include <string_view>

#include "sim/client/chat_room_window.h"
#include "sim/client/client_window.h"

namespace zorv::gui {
namespace {

// The latest lines of a room that its view shows.
constexpr std::size_t kTranscriptLines = 300;

bool IsListClass(std::string_view class_name) {
  return class_name == sim::kListClass || class_name == sim::kTreeClass;
}

std::vector<std::string> ListItems(sim::SimWindowSystem& windows, Hwnd list) {
  std::vector<std::string> items;
  const LResult count = windows.SendMessage(list, kLbGetCount, 0, 0);
  for (LResult i = 0; i < count; ++i) {
    const LResult length = windows.SendMessage(list, kLbGetTextLen, static_cast<WParam>(i), 0);
    if (length < 0) continue;
    std::string item(static_cast<std::size_t>(length) + 1, '\0');
    const LResult copied = windows.SendMessage(list, kLbGetText, static_cast<WParam>(i),
                                               reinterpret_cast<LParam>(item.data()));
    item.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    items.push_back(std::move(item));
  }
  return items;
}

std::string RoomTranscript(const sim::ChatRoomWindow& room) {
  const std::vector<std::string>& lines = room.transcript();
  const std::size_t first = lines.size() > kTranscriptLines ? lines.size() - kTranscriptLines : 0;
  std::string text;
  for (std::size_t i = first; i < lines.size(); ++i) text += lines[i];
  return text;
}

ClientPane ReadPane(sim::SimWindowSystem& windows, const sim::SimClient& client, Hwnd hwnd) {
  ClientPane pane;
  pane.hwnd = hwnd;
  pane.class_name = windows.GetClassName(hwnd);
  pane.text = windows.WindowCaption(hwnd);
  pane.visible = windows.IsWindowVisible(hwnd);
  pane.state = windows.GetShowState(hwnd).value_or(sim::ShowState::kNormal);
  if (IsListClass(pane.class_name)) pane.items = ListItems(windows, hwnd);
  if (pane.class_name == "Button") pane.checked = windows.SendMessage(hwnd, kBmGetCheck, 0, 0) != 0;
  if (const std::shared_ptr<sim::ChatRoomWindow> room = client.room();
      room != nullptr && room->is_open() && room->view() == hwnd) {
    pane.text = RoomTranscript(*room);
  }
  for (Hwnd child : windows.Children(hwnd)) pane.children.push_back(ReadPane(windows, client, child));
  return pane;
}

void ReadMenuTitles(sim::SimWindowSystem& windows, Hwnd frame, ClientSnapshot& snapshot) {
  for (const sim::MenuItemInfo& item : windows.MenuItems(windows.GetMenu(frame))) {
    if (!(item.flags & kMfSeparator)) snapshot.menu_titles.push_back(item.text);
  }
}

}  // namespace

ClientSnapshot TakeClientSnapshot(sim::SimWindowSystem& windows, const sim::SimClient& client) {
  ClientSnapshot snapshot;
  const Hwnd frame = client.frame();
  snapshot.running = frame != kNoWindow && windows.IsWindow(frame);
  if (snapshot.running) {
    snapshot.frame_caption = windows.WindowCaption(frame);
    ReadMenuTitles(windows, frame, snapshot);
    const Hwnd mdi = client.mdi_client();
    for (Hwnd document : windows.Children(mdi)) {
      snapshot.documents.push_back(ReadPane(windows, client, document));
    }
  }
  for (Hwnd top : windows.TopLevelWindows()) {
    if (top == frame) continue;
    ClientPane pane = ReadPane(windows, client, top);
    if (pane.visible) snapshot.dialogs.push_back(std::move(pane));
  }
  return snapshot;
}

}  // namespace zorv::gui
