#include "sim/client/client_menus.h"

#include <string_view>

namespace zorv::sim {
namespace {

struct Item {
  std::string_view text;  // empty: a separator
  unsigned id = 0;
};

Hmenu Popup(WindowHost& host, std::initializer_list<Item> items) {
  const Hmenu popup = host.CreateMenu();
  for (const Item& item : items) {
    if (item.text.empty()) {
      host.AppendMenu(popup, kMfSeparator, 0, "");
    } else {
      host.AppendMenu(popup, kMfString, item.id, item.text);
    }
  }
  return popup;
}

std::string FavoriteCaption(const FavoritePlace& place, std::size_t slot) {
  return place.name + "\tCtrl+" + std::to_string((slot + 1) % 10);
}

}  // namespace

std::vector<FavoritePlace> DefaultFavorites() {
  return {{"New Services", "new"},
          {"Discover AOL", "discover"},
          {"Top News", "top news"},
          {"Stock Quotes", "quotes"},
          {"Weather", "weather"},
          {"Center Stage", "center stage"},
          {"Computing", "computing"},
          {"Entertainment", "entertainment"},
          {"Internet Connection", "internet"},
          {"Lobby", "lobby"}};
}

ClientMenus BuildClientMenus(WindowHost& host, int generation,
                             const std::vector<FavoritePlace>& favorites) {
  using namespace menu_id;
  ClientMenus menus;
  menus.bar = host.CreateMenu();
  const Hmenu file = Popup(host, {{"&New\tCtrl+N", kNew},
                                  {"&Open...\tCtrl+O", kOpen},
                                  {"&Save\tCtrl+S", kSave},
                                  {"Save &As...", kSaveAs},
                                  {},
                                  {"&Print...", kPrint},
                                  {"Print Set&up...", kPrintSetup},
                                  {},
                                  {"Stop Incoming Text", kStopIncomingText},
                                  {},
                                  {"E&xit", kExit}});
  const Hmenu edit = Popup(host, {{"&Undo\tCtrl+Z", kUndo},
                                  {},
                                  {"Cu&t\tCtrl+X", kCut},
                                  {"&Copy\tCtrl+C", kCopy},
                                  {"&Paste\tCtrl+V", kPaste},
                                  {"Select &All\tCtrl+A", kSelectAll}});
  menus.go_to = Popup(host, {{"Keyword...\tCtrl+K", kKeyword},
                             {"&Departments\tCtrl+D", kDepartments},
                             {"&Lobby\tCtrl+L", kLobby},
                             {"&Member Services", kMemberServices},
                             {},
                             {"Edit Go To Menu", kEditGoToMenu},
                             {}});
  menus.first_favorite = 7;
  ShowFavorites(host, menus, favorites);
  const std::string_view incoming =
      generation == 3 ? "Read &Incoming FlashMail" : "Read &Incoming Mail";
  const Hmenu mail = Popup(host, {{"&Compose Mail\tCtrl+M", kComposeMail},
                                  {"Read &New Mail\tCtrl+R", kReadNewMail},
                                  {"Check Mail You've &Read", kCheckMailRead},
                                  {"Check Mail You've &Sent", kCheckMailSent},
                                  {},
                                  {incoming, kReadIncoming},
                                  {"Read &Outgoing Mail", kReadOutgoing}});
  const std::string_view preferences = generation == 3 ? "Preferences" : "Set Preferences\tCtrl+=";
  const Hmenu members = Popup(host, {{"Send an Instant Message\tCtrl+I", kSendInstantMessage},
                                     {"Get a Member's Profile\tCtrl+G", kGetProfile},
                                     {"Locate a Member Online\tCtrl+F", kLocateMember},
                                     {"Member &Directory", kMemberDirectory},
                                     {},
                                     {"Edit Your Online Profile", kEditProfile},
                                     {},
                                     {preferences, kPreferences}});
  const Hmenu window = Popup(host, {{"&Cascade", kCascade},
                                    {"&Tile", kTile},
                                    {"Arrange &Icons", kArrangeIcons},
                                    {"Close &All", kCloseAll}});
  const Hmenu help = Popup(host, {{"&Contents", kHelpContents},
                                  {"&Search for Help On...", kHelpSearch},
                                  {},
                                  {"&About America Online...", kAbout}});
  host.AppendMenu(menus.bar, kMfPopup, file, "&File");
  host.AppendMenu(menus.bar, kMfPopup, edit, "&Edit");
  host.AppendMenu(menus.bar, kMfPopup, menus.go_to, "&Go To");
  host.AppendMenu(menus.bar, kMfPopup, mail, "&Mail");
  host.AppendMenu(menus.bar, kMfPopup, members, "Mem&bers");
  host.AppendMenu(menus.bar, kMfPopup, window, "&Window");
  host.AppendMenu(menus.bar, kMfPopup, help, "&Help");
  return menus;
}

void ShowFavorites(WindowHost& host, ClientMenus& menus,
                   const std::vector<FavoritePlace>& favorites) {
  for (; menus.favorites_shown > 0; --menus.favorites_shown) {
    host.RemoveMenu(menus.go_to, menus.first_favorite, kMfByPosition);
  }
  for (std::size_t slot = 0; slot < favorites.size() && slot < kFavoriteSlots; ++slot) {
    if (favorites[slot].name.empty()) continue;
    host.AppendMenu(menus.go_to, kMfString, menu_id::kFavoriteFirst + static_cast<unsigned>(slot),
                    FavoriteCaption(favorites[slot], slot));
    ++menus.favorites_shown;
  }
}

}  // namespace zorv::sim
