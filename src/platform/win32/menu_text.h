#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "platform/win32/windows_api.h"

namespace zorv::win32 {

// The whole caption of a menu item ("" for a separator), or nothing for no such item. Read
// in full and cut by the caller: Wine's GetMenuStringA fills a short buffer without a NUL.
inline std::optional<std::string> MenuItemText(HMENU menu, UINT item, UINT flags) {
  if (GetMenuState(menu, item, flags) == static_cast<UINT>(-1)) return std::nullopt;
  const int n = GetMenuStringA(menu, item, nullptr, 0, flags);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
  if (n > 0) GetMenuStringA(menu, item, text.data(), n + 1, flags);
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace zorv::win32
