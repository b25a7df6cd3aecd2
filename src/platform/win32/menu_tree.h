#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/menu_bar.h"
#include "platform/win32/menu_text.h"
#include "platform/win32/windows_api.h"

// A window's menu bar and its pop-up menus as the bytes the hook library sends in one
// answer, and the fingerprint both sides take of those bytes: the menus' MenuSerial
// across processes. Header-only, as the hook library builds from it too.
namespace zorv::win32 {

namespace menu_tree_detail {

inline void PutU32(std::string& out, std::uint32_t value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

inline void PutText(std::string& out, const std::string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// Reads from the front of `in`; false when too little is left.
inline bool TakeU32(std::string_view& in, std::uint32_t& value) {
  if (in.size() < sizeof value) return false;
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

inline bool TakeText(std::string_view& in, std::string& text) {
  std::uint32_t size = 0;
  if (!TakeU32(in, size) || in.size() < size) return false;
  text.assign(in.data(), size);
  in.remove_prefix(size);
  return true;
}

}  // namespace menu_tree_detail

// The entries of `bar` (0: none), each with its caption and the items of its pop-up menu
// with their ids and captions, read with user32 in the process that owns them.
inline std::string EncodeMenuTree(HMENU bar) {
  using namespace menu_tree_detail;
  std::string out;
  const int entries = bar == nullptr ? 0 : GetMenuItemCount(bar);
  PutU32(out, static_cast<std::uint32_t>(entries > 0 ? entries : 0));
  for (int i = 0; i < entries; ++i) {
    PutText(out, MenuItemText(bar, static_cast<UINT>(i), MF_BYPOSITION).value_or(""));
    const HMENU popup = GetSubMenu(bar, i);
    const int items = popup == nullptr ? 0 : GetMenuItemCount(popup);
    PutU32(out, static_cast<std::uint32_t>(items > 0 ? items : 0));
    for (int j = 0; j < items; ++j) {
      PutU32(out, GetMenuItemID(popup, j));
      PutText(out, MenuItemText(popup, static_cast<UINT>(j), MF_BYPOSITION).value_or(""));
    }
  }
  return out;
}

// FNV-1a over the bytes: any change of a caption, an id or a position moves it.
inline std::uint64_t MenuTreeFingerprint(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The menus of EncodeMenuTree's bytes, with the 16-bit ids of the contract (the system's
// -1 of a pop-up entry is kNoMenuItemId); nothing for bytes that do not parse.
inline std::optional<MenuBar> DecodeMenuTree(std::string_view in) {
  using namespace menu_tree_detail;
  MenuBar bar;
  std::uint32_t entries = 0;
  if (!TakeU32(in, entries)) return std::nullopt;
  for (std::uint32_t i = 0; i < entries; ++i) {
    MenuBarEntry& entry = bar.menus.emplace_back();
    std::uint32_t items = 0;
    if (!TakeText(in, entry.caption) || !TakeU32(in, items)) return std::nullopt;
    for (std::uint32_t j = 0; j < items; ++j) {
      MenuBarItem& item = entry.items.emplace_back();
      std::uint32_t id = 0;
      if (!TakeU32(in, id) || !TakeText(in, item.caption)) return std::nullopt;
      item.id = id == static_cast<std::uint32_t>(-1) ? kNoMenuItemId : (id & 0xFFFF);
    }
  }
  if (!in.empty()) return std::nullopt;
  return bar;
}

}  // namespace zorv::win32
