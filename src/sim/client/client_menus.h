#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/window_host.h"
#include "sim/client/client_context.h"

namespace zorv::sim {

// Command ids of the frame's menu items.
namespace menu_id {
inline constexpr unsigned kNew = 100;
inline constexpr unsigned kOpen = 101;
inline constexpr unsigned kSave = 102;
inline constexpr unsigned kSaveAs = 103;
inline constexpr unsigned kPrint = 104;
inline constexpr unsigned kPrintSetup = 105;
inline constexpr unsigned kStopIncomingText = 106;
inline constexpr unsigned kExit = 107;
inline constexpr unsigned kUndo = 200;
inline constexpr unsigned kCut = 201;
inline constexpr unsigned kCopy = 202;
inline constexpr unsigned kPaste = 203;
inline constexpr unsigned kSelectAll = 204;
inline constexpr unsigned kKeyword = 300;
inline constexpr unsigned kDepartments = 301;
inline constexpr unsigned kLobby = 302;
inline constexpr unsigned kMemberServices = 303;
inline constexpr unsigned kEditGoToMenu = 304;
inline constexpr unsigned kFavoriteFirst = 310;  // one id a favourite slot
inline constexpr unsigned kComposeMail = 400;
inline constexpr unsigned kReadNewMail = 401;
inline constexpr unsigned kCheckMailRead = 402;
inline constexpr unsigned kCheckMailSent = 403;
inline constexpr unsigned kReadIncoming = 404;
inline constexpr unsigned kReadOutgoing = 405;
inline constexpr unsigned kSendInstantMessage = 500;
inline constexpr unsigned kGetProfile = 501;
inline constexpr unsigned kLocateMember = 502;
inline constexpr unsigned kMemberDirectory = 503;
inline constexpr unsigned kEditProfile = 504;
inline constexpr unsigned kPreferences = 505;
inline constexpr unsigned kCascade = 600;
inline constexpr unsigned kTile = 601;
inline constexpr unsigned kArrangeIcons = 602;
inline constexpr unsigned kCloseAll = 603;
inline constexpr unsigned kHelpContents = 700;
inline constexpr unsigned kHelpSearch = 701;
inline constexpr unsigned kAbout = 702;
}  // namespace menu_id

// How many favourite places the "Go To" menu holds (Ctrl+1 ... Ctrl+0).
inline constexpr std::size_t kFavoriteSlots = 10;

// The frame's menu bar, as built.
struct ClientMenus {
  Hmenu bar = kNoMenu;
  Hmenu go_to = kNoMenu;
  unsigned first_favorite = 0;      // position of the first favourite in "Go To"
  std::size_t favorites_shown = 0;  // favourite items now in "Go To"
};

// The favourite places a new client starts with.
std::vector<FavoritePlace> DefaultFavorites();

// Builds the menu bar of a client of `generation` (3 or 25); its captions carry their
// "&" mnemonics and, after a TAB, their accelerators.
ClientMenus BuildClientMenus(WindowHost& host, int generation,
                             const std::vector<FavoritePlace>& favorites);

// Replaces the favourite items of "Go To" with `favorites` (slots with no name are left
// out; slot i keeps id kFavoriteFirst + i).
void ShowFavorites(WindowHost& host, ClientMenus& menus,
                   const std::vector<FavoritePlace>& favorites);

}  // namespace zorv::sim
