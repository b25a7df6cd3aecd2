#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/window_host.h"
#include "platform/window_system.h"
#include "sim/client/reactor.h"
#include "sim/client/window_registry.h"
#include "sim/service/sim_service.h"

namespace zorv::sim {

// The client's mail options (its "Mail Preferences").
struct MailPreferences {
  bool confirm_after_send = true;  // "Confirm mail after it has been sent"
  bool close_after_send = false;   // "Close mail after it has been sent"
};

// An entry of the "Go To" menu's favourite places.
struct FavoritePlace {
  std::string name;  // the menu entry; empty: the slot is unused
  std::string link;  // a keyword or a link
};

// What the client's windows ask of the client as a whole.
class ClientShell {
 public:
  virtual ~ClientShell() = default;
  virtual Hwnd mdi_client() const = 0;
  virtual void RunCommand(unsigned id) = 0;
  virtual void Quit() = 0;
  // The "America Online" message box.
  virtual void ShowMessageBox(const std::string& text) = 0;
  // The same box; `on_dismissed` runs once it has gone (OK, WM_CLOSE or the client's end).
  virtual void ShowMessageBoxThen(const std::string& text, std::function<void()> on_dismissed) = 0;
  // The "Error" window after a send.
  virtual void ShowErrorWindow(const std::string& text) = 0;
  virtual void OpenMailWindow(int mail_id) = 0;
  virtual void OpenForwardWindow(int mail_id) = 0;
  virtual void OpenMailPreferences() = 0;
  virtual void SaveFavorites(std::vector<FavoritePlace> favorites) = 0;
  // A keyword or a link of the "Go To" menu.
  virtual void GoTo(const std::string& link) = 0;
  // A chat room window is being destroyed.
  virtual void RoomWindowDestroyed(Hwnd room) = 0;
};

// Everything a window of the client works with.
struct ClientContext {
  WindowHost& host;
  WindowSystem& windows;
  Reactor& reactor;
  SimService& service;
  ClientShell& shell;
  WindowRegistry& registry;
  MailPreferences& mail_preferences;
  int generation;  // 3: rich-text controls; 25: none
  // The client's process while it runs: its top-level windows are made in it.
  const ProcessId& process;

  bool rich_text() const { return generation == 3; }
};

}  // namespace zorv::sim
