#pragma once

#include "client/desktop.h"
#include "platform/window_types.h"

namespace zorv {

// The client's Favorite Places editor, through which an entry goes into its Go To menu.

// Runs the Go To menu's item that opens the editor.
void OpenGoToMenuEditor(Desktop& desk);
// The editor's modal window, or 0.
Hwnd FindFavoritesEditor(Desktop& desk);
// The editor's first button (it saves) and its first text box (the entry's name; the box
// after it holds the entry's link).
Hwnd FindFavoritesSaveButton(Desktop& desk, Hwnd editor);
Hwnd FindFavoritesNameBox(Desktop& desk, Hwnd editor);

}  // namespace zorv
