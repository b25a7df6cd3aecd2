#include "client/client_menus.h"

#include <algorithm>
#include <string>

#include "client/window_locator.h"
#include "platform/text.h"

// The searches run on the frame's menus as the cache keeps them (read whole once, and
// again only when they changed), not one caption read per item: across processes every
// read is a round trip. They still yield where a walk reading the captions one by one
// would, and when anything ran in those yields they look at the menus once more, so a
// command is always one of the menus as they are when it is sent.
namespace zorv {
namespace {

// `caption` as GetMenuString leaves it in a buffer of `size` bytes of `fill` given
// `max_count`: at most max_count - 1 bytes, a NUL, and the fill after it.
void ReadInto(std::string_view caption, std::size_t max_count, char fill, std::size_t size,
              std::string& buffer) {
  buffer.assign(size, fill);
  const std::size_t n = std::min({caption.size(), max_count - 1, size - 1});
  caption.copy(buffer.data(), n);
  buffer[n] = '\0';
}

// The first position whose caption begins with `caption`, or -1: a read of at most its
// length + 1 characters equals it.
template <typename Entries>
int FirstStartingWith(const Entries& entries, std::string_view caption) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (std::string_view(entries[i].caption).starts_with(caption)) return static_cast<int>(i);
  }
  return -1;
}

// Where a command is in the menus, and how many captions a walk reads to find it (all of
// those it looks at when the command is not there).
struct Place {
  int menu = -1;
  int item = -1;
  int reads = 0;
  bool found() const { return item >= 0; }
};

Place FindCommand(const MenuBar& bar, std::string_view item, std::string_view menu_name) {
  Place place;
  place.menu = FirstStartingWith(bar.menus, menu_name);
  if (place.menu < 0) {
    place.reads = static_cast<int>(bar.menus.size());
    return place;
  }
  const auto& items = bar.menus[static_cast<std::size_t>(place.menu)].items;
  place.item = FirstStartingWith(items, item);
  place.reads = place.menu + 1 + (place.found() ? place.item + 1 : static_cast<int>(items.size()));
  return place;
}

// The first item whose first 29 characters contain `wanted` (upper case) without regard
// to case; `reads` counts the items looked at before it.
Place FirstContaining(const MenuBar& bar, std::string_view wanted, std::string& buffer) {
  Place place;
  for (std::size_t i = 0; i < bar.menus.size(); ++i) {
    const auto& items = bar.menus[i].items;
    for (std::size_t j = 0; j < items.size(); ++j) {
      // 30 blanks, at most 29 characters of the caption and a NUL.
      ReadInto(items[j].caption, 30, ' ', 30, buffer);
      if (UpperCp1252(buffer).find(wanted) != std::string::npos) {
        place.menu = static_cast<int>(i);
        place.item = static_cast<int>(j);
        return place;
      }
      ++place.reads;
    }
  }
  return place;
}

unsigned IdAt(const MenuBar& bar, const Place& place) {
  return bar.menus[static_cast<std::size_t>(place.menu)].items[static_cast<std::size_t>(place.item)].id;
}

void SendCommand(Desktop& desk, Hwnd frame, unsigned id) {
  desk.windows.SendMessage(frame, kWmCommand, id, 0);
}

// Yields `times` times; true when anything ran meanwhile (and may have changed the menus).
bool YieldTimes(Desktop& desk, int times) {
  const std::uint64_t before = desk.loop.events_run();
  for (int i = 0; i < times; ++i) desk.loop.Yield();
  return desk.loop.events_run() != before;
}

}  // namespace

bool RunMenuCommand(Desktop& desk, std::string_view item, std::string_view menu_name) {
  const Hwnd frame = FindClientFrame(desk);
  const MenuBar* menus = &desk.client_menus.Current(desk.windows, frame);
  const std::uint64_t serial = menus->serial;
  Place place = FindCommand(*menus, item, menu_name);
  // A yield before each caption read, and one before the command.
  if (YieldTimes(desk, place.reads + (place.found() ? 1 : 0))) {
    menus = &desk.client_menus.Current(desk.windows, frame);
    if (menus->serial != serial) place = FindCommand(*menus, item, menu_name);
  }
  if (!place.found()) return false;
  SendCommand(desk, frame, IdAt(*menus, place));
  return true;
}

bool RunFirstMenuItemContaining(Desktop& desk, std::string_view text) {
  const Hwnd frame = FindClientFrame(desk);
  const std::string wanted = UpperCp1252(text);
  std::string buffer;
  const MenuBar* menus = &desk.client_menus.Current(desk.windows, frame);
  const std::uint64_t serial = menus->serial;
  Place place = FirstContaining(*menus, wanted, buffer);
  // A yield after each item looked at that does not match.
  if (YieldTimes(desk, place.reads)) {
    menus = &desk.client_menus.Current(desk.windows, frame);
    if (menus->serial != serial) place = FirstContaining(*menus, wanted, buffer);
  }
  if (!place.found()) return false;
  SendCommand(desk, frame, IdAt(*menus, place));
  desk.loop.Yield();
  return true;
}

int RunMenuItemsContaining(Desktop& desk, std::string_view text) {
  const Hwnd frame = FindClientFrame(desk);
  const MenuBar* bar = &desk.client_menus.Current(desk.windows, frame);
  std::string buffer;
  int run = 0;
  for (std::size_t i = 0; i < bar->menus.size(); ++i) {
    for (std::size_t j = 0; j < bar->menus[i].items.size(); ++j) {
      // 50 blanks; the caption is what is left of them without trailing blanks and NUL.
      ReadInto(bar->menus[i].items[j].caption, 50, ' ', 50, buffer);
      buffer.erase(buffer.find_last_not_of(' ') + 1);
      if (!buffer.empty()) buffer.pop_back();
      if (buffer.empty()) buffer = " -";
      if (buffer.find(text) == std::string::npos) continue;
      SendCommand(desk, frame, bar->menus[i].items[j].id);
      ++run;
      // The command may have changed the menus; the walk goes on in them as they are.
      bar = &desk.client_menus.Current(desk.windows, frame);
    }
  }
  return run;
}

}  // namespace zorv
