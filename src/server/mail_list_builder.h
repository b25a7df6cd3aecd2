#pragma once

#include <string>
#include <string_view>

namespace zorv {

struct Engine;

// Get Mail: reads the chosen mailbox into List2 and the file zorv.tmp. A press while a
// build is still waiting or reading is ignored; one while a serving tick is at work is
// held until the tick has finished. The waits for the mailbox (at most the
// window wait limit) and for the operator's click on the mail-load prompt (at most the
// operator wait limit) end the build when they give up, with a note to the operator.
void BuildMailList(Engine& engine);

// The subject in one line of the client's mailbox list: what follows its second TAB (a
// line with fewer TABs loses what it has), cut before the first NUL.
std::string MailSubjectOfLine(std::string_view line);

}  // namespace zorv
