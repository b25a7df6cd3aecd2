#pragma once

#include <string>
#include <string_view>

#include "server/member_answers.h"

namespace zorv {

struct Engine;

// The members' own commands the extras add: "remove" (all of the speaker's queued
// requests), "remove N" (the speaker's SEND of N) and "queue" (the SEND queue's length and
// the speaker's places in it). `command` is what follows the robot's name, in upper case.
// Returns whether it was one of them and its extra is on; answers go the way the
// notification setting says.
bool TakeMemberCommand(Engine& engine, const std::string& speaker, std::string_view command);

// Tells `member` something: a room line when "Notify Chat" is checked, else an instant
// message when "IM" is; nothing when neither is. Both start with the decoration (Text3).
// An instant message about a queued request is not sent once the request has left its queue.
void TellMember(Engine& engine, const std::string& member, const std::string& words,
                AnswerSubject about = {});

}  // namespace zorv
