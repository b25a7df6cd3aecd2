#pragma once

#include <vector>

#include "sim/client/client_menus.h"
#include "sim/client/client_window.h"

namespace zorv::sim {

// The client's main frame: "AOL Frame25" captioned "America Online", with its
// "MDIClient" (the parent of the document windows) and the menu bar. Menu commands go
// to the client; WM_CLOSE quits the client.
class FrameWindow : public ClientWindow {
 public:
  FrameWindow(ClientContext& context, std::vector<FavoritePlace> favorites)
      : ClientWindow(context), favorites_(std::move(favorites)) {}
  bool Build() override;

  Hwnd mdi() const { return mdi_; }
  ClientMenus& menus() { return menus_; }

 protected:
  bool OnClose() override;
  LResult OnMessage(Msg message, WParam wparam, LParam lparam) override;

 private:
  std::vector<FavoritePlace> favorites_;
  Hwnd mdi_ = kNoWindow;
  ClientMenus menus_;
};

}  // namespace zorv::sim
