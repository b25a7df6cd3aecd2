#pragma once

#include <string_view>

#include "platform/window_types.h"

namespace zorv {

struct Engine;

// The chat hook's handler: one line the client writes into the room's transcript (CR LF,
// name, ":", TAB, text), at the message's lParam address. Echoes it into the chat console
// when open, and queues well-formed requests while serving is enabled. Only appends.
void TakeChatLine(Engine& engine, LParam text_address);
void TakeChatText(Engine& engine, std::string_view line);

}  // namespace zorv
