#include "client/favorites_editor.h"

#include "client/client_menus.h"
#include "client/window_search.h"

namespace zorv {

void OpenGoToMenuEditor(Desktop& desk) { RunMenuItemsContaining(desk, "Edit Go To Menu"); }

Hwnd FindFavoritesEditor(Desktop& desk) {
  return desk.windows.FindWindow("_AOL_Modal", "Favorite Places");
}

Hwnd FindFavoritesSaveButton(Desktop& desk, Hwnd editor) {
  return findchildbyclass(desk.windows, editor, "_AOL_Button");
}

Hwnd FindFavoritesNameBox(Desktop& desk, Hwnd editor) {
  return findchildbyclass(desk.windows, editor, "_AOL_Edit");
}

}  // namespace zorv
