#pragma once

#include <memory>
#include <vector>

#include "sim/client/client_window.h"

namespace zorv::sim {

// The "Go To" menu editor, the modal "Favorite Places" (a top-level "_AOL_Modal"): one
// row a favourite slot, the entry name box followed by its link box; the first button
// saves every row into the menu, the second cancels.
class FavoritesEditor : public ClientWindow {
 public:
  FavoritesEditor(ClientContext& context, std::vector<FavoritePlace> favorites)
      : ClientWindow(context), favorites_(std::move(favorites)) {}
  bool Build() override;

 private:
  struct Row {
    std::shared_ptr<TextWindow> name;
    std::shared_ptr<TextWindow> link;
  };

  std::vector<FavoritePlace> favorites_;
  std::vector<Row> rows_;
};

}  // namespace zorv::sim
