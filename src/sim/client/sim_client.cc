#include "sim/client/sim_client.h"

#include <algorithm>
#include <cstring>

#include "sim/client/chat_room_window.h"
#include "sim/client/client_menus.h"
#include "sim/client/error_window.h"
#include "sim/client/frame_window.h"
#include "sim/client/mail_editor_window.h"
#include "sim/client/mail_window.h"
#include "sim/client/mailbox_window.h"
#include "sim/client/message_box.h"
#include "sim/client/preferences_window.h"
#include "sim/client/welcome_window.h"

namespace zorv::sim {

SimClient::SimClient(WindowHost& host, WindowSystem& windows, EventLoop& loop, SimService& service,
                     ClientOptions options)
    : host_(host),
      windows_(windows),
      service_(service),
      options_(std::move(options)),
      reactor_(loop, options_.seed, options_.latency_min, options_.latency_max,
               options_.spike_chance, options_.spike_latency),
      favorites_(DefaultFavorites()),
      ctx_{host_, windows_,  reactor_,          service_,
           *this, registry_, mail_preferences_, options_.generation, process_} {
  service_.set_listener(this);
}

SimClient::~SimClient() {
  Quit();
  service_.set_listener(nullptr);
}

bool SimClient::NeverOpens(std::string_view kind) const {
  return std::find(options_.never_opens.begin(), options_.never_opens.end(), kind) !=
         options_.never_opens.end();
}

bool SimClient::running() const { return frame_ && frame_->is_open(); }

Hwnd SimClient::frame() const { return running() ? frame_->hwnd() : kNoWindow; }

Hwnd SimClient::mdi_client() const { return running() ? frame_->mdi() : kNoWindow; }

std::shared_ptr<ChatRoomWindow> SimClient::room() const {
  for (const auto& room : registry_.All<ChatRoomWindow>()) {
    if (room->hwnd() == room_hwnd_ && room->is_open()) return room;
  }
  return nullptr;
}

void SimClient::Start() {
  if (running()) return;
  process_ = host_.BeginProcess();
  frame_ = OpenWindow<FrameWindow>(ctx_, favorites_);
}

void SimClient::Quit() {
  reactor_.CancelAll();
  SignOff();
  for (const auto& window : registry_.windows()) window->Destroy();
  registry_.Clear();
  frame_.reset();
}

void SimClient::SignOn(const std::string& screen_name) {
  if (!running() || signed_on() || screen_name.empty()) return;
  service_.SignOn(screen_name);
  OpenWindow<WelcomeWindow>(ctx_, screen_name);
}

void SimClient::SignOff() {
  if (!signed_on()) return;
  const Hwnd mdi = mdi_client();
  for (const auto& window : registry_.windows()) {
    if (mdi != kNoWindow && windows_.GetParent(window->hwnd()) == mdi) window->Destroy();
  }
  service_.SignOff();
}

void SimClient::OpenRoom() {
  if (!running() || !signed_on()) return;
  const std::shared_ptr<ChatRoomWindow> current = room();
  if (current && current->room_name() == service_.public_room_name() &&
      service_.operator_room() == service_.public_room_name()) {
    return;
  }
  service_.EnterPublicRoom();
  ShowRoomWindow(service_.public_room_name());
}

void SimClient::CloseRoom() {
  if (const std::shared_ptr<ChatRoomWindow> current = room()) current->Destroy();
}

void SimClient::ShowRoomWindow(const std::string& name) {
  const std::shared_ptr<ChatRoomWindow> old = room();
  room_hwnd_ = kNoWindow;  // the operator is already elsewhere
  if (old) old->Destroy();
  const auto opened = OpenWindow<ChatRoomWindow>(ctx_, name);
  if (opened) opened->set_keep_transcript(keep_transcripts_);
  room_hwnd_ = opened ? opened->hwnd() : kNoWindow;
}

void SimClient::set_keep_transcripts(bool keep) {
  keep_transcripts_ = keep;
  for (const auto& room : registry_.All<ChatRoomWindow>()) room->set_keep_transcript(keep);
}

void SimClient::RoomWindowDestroyed(Hwnd room) {
  if (room != room_hwnd_) return;
  room_hwnd_ = kNoWindow;
  service_.LeaveRoom();
}

int SimClient::AOLGetList(int position, char* buffer, std::size_t size) {
  const std::shared_ptr<ChatRoomWindow> current = room();
  if (!current || position < 0 || buffer == nullptr || size == 0) return 0;
  const std::vector<std::string>& members = current->members();
  if (static_cast<std::size_t>(position) >= members.size()) return 0;
  const std::string& name = members[static_cast<std::size_t>(position)];
  const std::size_t n = std::min(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

void SimClient::OnRoomLine(const std::string& who, const std::string& text) {
  if (const std::shared_ptr<ChatRoomWindow> current = room()) current->ShowLine(who, text);
}

void SimClient::OnRoomMembersChanged() {
  if (const std::shared_ptr<ChatRoomWindow> current = room()) {
    current->SetMembers(service_.RoomMembers());
  }
}

void SimClient::OnRoomMemberAdded(const std::string& name) {
  if (const std::shared_ptr<ChatRoomWindow> current = room()) {
    current->AddMember(name, service_.RoomMembers());
  }
}

void SimClient::OnMailArrived(const ServiceMail& mail) {
  for (const auto& box : registry_.All<MailboxWindow>()) box->AddMail(mail);
}

void SimClient::ShowMessageBox(const std::string& text) {
  if (running()) OpenWindow<ClientMessageBox>(ctx_, text);
}

void SimClient::ShowMessageBoxThen(const std::string& text, std::function<void()> on_dismissed) {
  if (running()) OpenWindow<ClientMessageBox>(ctx_, text, std::move(on_dismissed));
}

void SimClient::ShowErrorWindow(const std::string& text) {
  if (running()) OpenWindow<ErrorWindow>(ctx_, text);
}

void SimClient::OpenMailWindow(int mail_id) {
  const ServiceMail* mail = service_.FindMail(mail_id);
  if (!signed_on() || mail == nullptr || NeverOpens("mail")) return;
  for (const auto& open : registry_.All<MailWindow>()) {
    if (open->mail().id == mail_id) {
      windows_.SetFocus(open->hwnd());
      return;
    }
  }
  OpenWindow<MailWindow>(ctx_, *mail);
}

void SimClient::OpenForwardWindow(int mail_id) {
  const ServiceMail* mail = service_.FindMail(mail_id);
  if (!signed_on() || mail == nullptr || NeverOpens("forward")) return;
  OpenWindow<MailEditorWindow>(ctx_, std::optional<ServiceMail>(*mail));
}

void SimClient::OpenMailPreferences() {
  if (!running() || registry_.First<MailPreferencesDialog>()) return;
  OpenWindow<MailPreferencesDialog>(ctx_);
}

void SimClient::SaveFavorites(std::vector<FavoritePlace> favorites) {
  favorites.resize(kFavoriteSlots);
  favorites_ = std::move(favorites);
  if (running()) ShowFavorites(host_, frame_->menus(), favorites_);
}

}  // namespace zorv::sim
