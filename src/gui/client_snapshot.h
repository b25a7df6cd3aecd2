#pragma once

#include <string>
#include <vector>

#include "platform/window_types.h"
#include "sim/client/sim_client.h"
#include "sim/sim_window_system.h"

namespace zorv::gui {

// One window of the simulated client as its screen shows it. Texts are code page 1252.
struct ClientPane {
  Hwnd hwnd = kNoWindow;
  std::string class_name;
  std::string text;                // caption or contents; a room's whole transcript
  bool visible = true;
  sim::ShowState state = sim::ShowState::kNormal;
  std::vector<std::string> items;  // of a list box
  bool checked = false;            // of a check box
  std::vector<ClientPane> children;

  bool operator==(const ClientPane&) const = default;
};

// What the client's user sees: the frame with its menu bar and document windows, and the
// other top-level windows of the client (message boxes, dialogs) above it.
struct ClientSnapshot {
  bool running = false;
  std::string frame_caption;
  std::vector<std::string> menu_titles;
  std::vector<ClientPane> documents;  // the frame's document windows, in window order
  std::vector<ClientPane> dialogs;    // front first

  bool operator==(const ClientSnapshot&) const = default;
};

// Reads the client's windows without changing them: classes, captions and texts from the
// window system's own records; list items and check marks by the messages that only ask
// (LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, BM_GETCHECK). A chat room's transcript view
// holds only its latest line, so its text is the room's whole transcript as the client
// keeps it.
ClientSnapshot TakeClientSnapshot(sim::SimWindowSystem& windows, const sim::SimClient& client);

}  // namespace zorv::gui
