#include "client/about_box.h"

#include <optional>

#include "client/client_menus.h"

namespace zorv {

bool OpenAboutBox(Desktop& desk) { return RunFirstMenuItemContaining(desk, "&About America Online"); }

Hwnd FindClientModal(Desktop& desk) { return desk.windows.FindWindow("_aol_modal", std::nullopt); }

}  // namespace zorv
