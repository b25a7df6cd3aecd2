#include "sim/client/favorites_editor.h"

#include "sim/client/client_menus.h"

namespace zorv::sim {

bool FavoritesEditor::Build() {
  if (!CreateSelf(kModalClass, "Favorite Places", kNoWindow)) return false;
  AddPlain(kStaticClass, "Menu Entry");
  AddPlain(kStaticClass, "Key Word");
  favorites_.resize(kFavoriteSlots);
  for (const FavoritePlace& place : favorites_) {
    Row row;
    row.name = AddText(kEditClass, place.name);
    row.link = AddText(kEditClass, place.link);
    rows_.push_back(std::move(row));
  }
  AddButton(kButtonClass, "Save Changes", [this] {
    ReactOnce("close", [this] {
      std::vector<FavoritePlace> saved;
      for (const Row& row : rows_) saved.push_back({row.name->text(), row.link->text()});
      ClientShell& shell = ctx_.shell;
      Destroy();
      shell.SaveFavorites(std::move(saved));
    });
  });
  AddButton(kButtonClass, "Cancel", [this] { ReactOnce("close", [this] { Destroy(); }); });
  return true;
}

}  // namespace zorv::sim
