#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_library.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/window_host.h"
#include "platform/window_system.h"
#include "sim/client/client_context.h"
#include "sim/client/reactor.h"
#include "sim/client/window_registry.h"
#include "sim/service/sim_service.h"

namespace zorv::sim {

class ChatRoomWindow;
class FrameWindow;

struct ClientOptions {
  int generation = 3;  // 3 or 25
  std::uint64_t seed = 1;
  double latency_min = 0.05;  // seconds; min == max: fixed
  double latency_max = 0.4;
  // A reaction takes `spike_latency` instead, with this chance (0: never).
  double spike_chance = 0;
  double spike_latency = 0;
  // Kinds of window never opened when asked ("mail", "forward", "compose", "mailbox",
  // "im", "profile"): a client that hangs on them.
  std::vector<std::string> never_opens = {};
  // A "Go To" link that starts with this names a private room (the rest of the link).
  std::string private_room_link_prefix = std::string(kDefaultPrivateRoomLinkPrefix);
};

inline constexpr std::string_view kRoomFullText = "The room you requested is full.";

// The simulated chat client on the simulated window system: the frame "America Online"
// with its menus and document windows, in the layout of its generation, working the
// service for the operator. It uses only the hosting side of the window system and
// SendMessage; everything it is asked through a click or a menu command happens after
// a latency (see Reactor).
//
// The window host and the service must outlive the client.
class SimClient : public ClientLibrary, private ServiceListener, private ClientShell {
 public:
  SimClient(WindowHost& host, WindowSystem& windows, EventLoop& loop, SimService& service,
            ClientOptions options = {});
  SimClient(const SimClient&) = delete;
  SimClient& operator=(const SimClient&) = delete;
  ~SimClient() override;

  // The client's life. Start shows the frame (not signed on); Quit takes every window
  // of the client away. Signing on shows the welcome window; signing off closes every
  // document window. OpenRoom enters the public room (leaving a private one);
  // CloseRoom leaves the room. Each does nothing where it makes no sense.
  void Start();
  void Quit() override;
  void SignOn(const std::string& screen_name);
  void SignOff();
  void OpenRoom();
  void CloseRoom();

  bool running() const;
  bool signed_on() const { return service_.signed_on(); }
  int generation() const { return options_.generation; }
  const ClientOptions& options() const { return options_; }
  Hwnd frame() const;
  Hwnd mdi_client() const override;
  // The open chat room, or null.
  std::shared_ptr<ChatRoomWindow> room() const;
  const MailPreferences& mail_preferences() const { return mail_preferences_; }
  const std::vector<FavoritePlace>& favorites() const { return favorites_; }
  const WindowRegistry& registry() const { return registry_; }
  // Whether the client is set never to open windows of this kind.
  bool NeverOpens(std::string_view kind) const;

  // Whether room windows keep their transcripts (they do by default).
  void set_keep_transcripts(bool keep);

  // ClientLibrary: the member at `position` of the open room's member list.
  int AOLGetList(int position, char* buffer, std::size_t size) override;

 private:
  // ServiceListener.
  void OnRoomLine(const std::string& who, const std::string& text) override;
  void OnRoomMembersChanged() override;
  void OnRoomMemberAdded(const std::string& name) override;
  void OnMailArrived(const ServiceMail& mail) override;

  // ClientShell.
  void RunCommand(unsigned id) override;
  void ShowMessageBox(const std::string& text) override;
  void ShowMessageBoxThen(const std::string& text, std::function<void()> on_dismissed) override;
  void ShowErrorWindow(const std::string& text) override;
  void OpenMailWindow(int mail_id) override;
  void OpenForwardWindow(int mail_id) override;
  void OpenMailPreferences() override;
  void SaveFavorites(std::vector<FavoritePlace> favorites) override;
  void GoTo(const std::string& link) override;
  void RoomWindowDestroyed(Hwnd room) override;

  // Menu commands (sim_client_commands.cc).
  // Opens one window of type T after the latency, unless one is open or opening.
  template <typename T, typename... Args>
  void OpenSingle(std::string_view key, bool needs_sign_on, Args... args);
  void OpenMailbox(MailBox box);
  void EnterPrivateRoom(const std::string& name);
  // Replaces the room window (if any) with one for the operator's room.
  void ShowRoomWindow(const std::string& name);

  WindowHost& host_;
  WindowSystem& windows_;
  SimService& service_;
  ClientOptions options_;
  Reactor reactor_;
  WindowRegistry registry_;
  MailPreferences mail_preferences_;
  std::vector<FavoritePlace> favorites_;
  // The process of the client's present run (a new one at each start).
  ProcessId process_ = kNoProcess;
  ClientContext ctx_;
  std::shared_ptr<FrameWindow> frame_;
  Hwnd room_hwnd_ = kNoWindow;
  bool keep_transcripts_ = true;
};

}  // namespace zorv::sim
