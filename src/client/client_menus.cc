#include "client/client_menus.h"

#include <string>

#include "client/window_locator.h"
#include "platform/text.h"

namespace zorv {
namespace {

// The caption at `position` as read with a maximum count, cut at its NUL.
std::string ReadCaption(Desktop& desk, Hmenu menu, int position, int max_count, char fill) {
  std::string buffer(static_cast<std::size_t>(std::max(max_count, 255)), fill);
  desk.windows.GetMenuString(menu, static_cast<unsigned>(position), buffer.data(), max_count,
                          kMfByPosition);
  buffer.resize(static_cast<std::size_t>(max_count));
  return buffer;
}

// The position of the first entry whose caption begins with `caption`, or -1. Reads at
// most length + 1 characters of each, so the comparison covers the caption's beginning.
int FindByCaptionStart(Desktop& desk, Hmenu menu, std::string_view caption) {
  const int count = desk.windows.GetMenuItemCount(menu);
  const int max_count = static_cast<int>(caption.size()) + 1;
  for (int position = 0; position < count; ++position) {
    desk.loop.Yield();
    if (CutAtNull(ReadCaption(desk, menu, position, max_count, '\0')) == caption) return position;
  }
  return -1;
}

void SendCommand(Desktop& desk, Hwnd frame, Hmenu popup, int position) {
  const unsigned id = desk.windows.GetMenuItemID(popup, position);
  desk.windows.SendMessage(frame, kWmCommand, id, 0);
}

}  // namespace

bool RunMenuCommand(Desktop& desk, std::string_view item, std::string_view menu_name) {
  const Hwnd frame = FindClientFrame(desk);
  const Hmenu menu = desk.windows.GetMenu(frame);
  const int menu_position = FindByCaptionStart(desk, menu, menu_name);
  if (menu_position < 0) return false;
  const Hmenu popup = desk.windows.GetSubMenu(menu, menu_position);
  const int item_position = FindByCaptionStart(desk, popup, item);
  if (item_position < 0) return false;
  desk.loop.Yield();
  SendCommand(desk, frame, popup, item_position);
  return true;
}

bool RunFirstMenuItemContaining(Desktop& desk, std::string_view text) {
  const Hwnd frame = FindClientFrame(desk);
  const Hmenu menu = desk.windows.GetMenu(frame);
  const std::string wanted = UpperCp1252(text);
  const int menus = desk.windows.GetMenuItemCount(menu);
  for (int i = 0; i < menus; ++i) {
    const Hmenu popup = desk.windows.GetSubMenu(menu, i);
    const int items = desk.windows.GetMenuItemCount(popup);
    for (int j = 0; j < items; ++j) {
      // 30 blanks, at most 29 characters of the caption and a NUL.
      const std::string caption = ReadCaption(desk, popup, j, 30, ' ');
      if (UpperCp1252(caption).find(wanted) != std::string::npos) {
        SendCommand(desk, frame, popup, j);
        desk.loop.Yield();
        return true;
      }
      desk.loop.Yield();
    }
  }
  return false;
}

int RunMenuItemsContaining(Desktop& desk, std::string_view text) {
  const Hwnd frame = FindClientFrame(desk);
  const Hmenu menu = desk.windows.GetMenu(frame);
  const int menus = desk.windows.GetMenuItemCount(menu);
  int run = 0;
  for (int i = 0; i < menus; ++i) {
    const Hmenu popup = desk.windows.GetSubMenu(menu, i);
    const int items = desk.windows.GetMenuItemCount(popup);
    for (int j = 0; j < items; ++j) {
      // 50 blanks; the caption is what is left of them without trailing blanks and NUL.
      std::string caption = ReadCaption(desk, popup, j, 50, ' ');
      caption.erase(caption.find_last_not_of(' ') + 1);
      if (!caption.empty()) caption.pop_back();
      if (caption.empty()) caption = " -";
      if (caption.find(text) != std::string::npos) {
        SendCommand(desk, frame, popup, j);
        ++run;
      }
    }
  }
  return run;
}

}  // namespace zorv
