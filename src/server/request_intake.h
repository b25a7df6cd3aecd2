#pragma once

#include <string_view>

#include "platform/window_types.h"

namespace zorv {

class Robot;

// The chat hook's handler: one line the client writes into the room's transcript (CR LF,
// name, ":", TAB, text), at the message's lParam address. Echoes it into the chat console
// when open, and queues well-formed requests while serving is enabled. Only appends.
void TakeChatLine(Robot& robot, LParam text_address);
void TakeChatText(Robot& robot, std::string_view line);

}  // namespace zorv
