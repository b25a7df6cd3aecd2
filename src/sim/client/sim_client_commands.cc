// The client's menu commands and "Go To" links.

#include "platform/text.h"
#include "sim/client/about_dialog.h"
#include "sim/client/chat_room_window.h"
#include "sim/client/client_menus.h"
#include "sim/client/favorites_editor.h"
#include "sim/client/instant_message_window.h"
#include "sim/client/keyword_window.h"
#include "sim/client/mail_editor_window.h"
#include "sim/client/mailbox_window.h"
#include "sim/client/preferences_window.h"
#include "sim/client/profile_window.h"
#include "sim/client/sim_client.h"

namespace zorv::sim {

template <typename T, typename... Args>
void SimClient::OpenSingle(std::string_view key, bool needs_sign_on, Args... args) {
  reactor_.ScheduleOnce("menu:" + std::string(key), [this, key, needs_sign_on, args...] {
    if (!running() || (needs_sign_on && !signed_on()) || NeverOpens(key)) return;
    if (const std::shared_ptr<T> open = registry_.First<T>()) {
      windows_.SetFocus(open->hwnd());
      return;
    }
    OpenWindow<T>(ctx_, args...);
  });
}

void SimClient::OpenMailbox(MailBox box) {
  reactor_.ScheduleOnce("menu:" + MailboxCaption(box), [this, box] {
    if (!running() || !signed_on() || NeverOpens("mailbox")) return;
    for (const auto& open : registry_.All<MailboxWindow>()) {
      if (open->box() == box) {
        windows_.SetFocus(open->hwnd());
        return;
      }
    }
    OpenWindow<MailboxWindow>(ctx_, box);
  });
}

void SimClient::RunCommand(unsigned id) {
  using namespace menu_id;
  if (id >= kFavoriteFirst && id < kFavoriteFirst + kFavoriteSlots) {
    const std::string link = favorites_[id - kFavoriteFirst].link;
    reactor_.Schedule([this, link] { GoTo(link); });
    return;
  }
  switch (id) {
    case kExit:
      reactor_.Schedule([this] { Quit(); });
      break;
    case kKeyword:
      OpenSingle<KeywordWindow>("keyword", true);
      break;
    case kLobby:
      reactor_.Schedule([this] { OpenRoom(); });
      break;
    case kEditGoToMenu:
      OpenSingle<FavoritesEditor>("favorites", false, favorites_);
      break;
    case kComposeMail:
      reactor_.Schedule([this] {
        if (signed_on() && !NeverOpens("compose")) OpenWindow<MailEditorWindow>(ctx_, std::optional<ServiceMail>());
      });
      break;
    case kReadNewMail:
      OpenMailbox(MailBox::kNew);
      break;
    case kReadIncoming:
      OpenMailbox(MailBox::kFlashMail);
      break;
    case kSendInstantMessage:
      OpenSingle<InstantMessageWindow>("im", true);
      break;
    case kGetProfile:
      OpenSingle<ProfileWindow>("profile", true);
      break;
    case kPreferences:
      OpenSingle<PreferencesWindow>("preferences", false);
      break;
    case kAbout:
      OpenSingle<AboutDialog>("about", false);
      break;
    default:
      // "Stop Incoming Text" and the rest: nothing that the simulation shows.
      break;
  }
}

void SimClient::GoTo(const std::string& link) {
  if (!running() || !signed_on()) return;
  const std::string& prefix = options_.private_room_link_prefix;
  if (!prefix.empty() && link.size() > prefix.size() &&
      link.compare(0, prefix.size(), prefix) == 0) {
    EnterPrivateRoom(link.substr(prefix.size()));
  } else if (EqualsIgnoreCase(link, "lobby")) {
    OpenRoom();
  }
}

void SimClient::EnterPrivateRoom(const std::string& name) {
  const std::shared_ptr<ChatRoomWindow> current = room();
  if (current && service_.operator_room() == name && current->room_name() == name) return;
  if (service_.TryPrivateRoom(name) == RoomAttempt::kFull) {
    ShowMessageBox(std::string(kRoomFullText));
    return;
  }
  ShowRoomWindow(name);
}

}  // namespace zorv::sim
