#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/busy_scope.h"
#include "platform/event_loop.h"

namespace zorv {

struct Engine;
class ListBox;

// The queued request an answer tells about: once it has left its queue (served, taken
// back, cleared), the answer is not sent.
struct AnswerSubject {
  const ListBox* queue = nullptr;
  std::string entry;
};

// The extras' instant-message answers. A request is heard inside the transcript hook,
// often while a serving step is half way through its own client windows; an instant
// message opens, fills and sends a window of its own with waits between, so an answer is
// held here and sent once no serving step is at work, and the serving tick waits while
// one goes out.
struct AnswerOutbox {
  struct Answer {
    std::string member;
    std::string text;
    // The run it was queued in: an answer of a run that ended goes with it.
    std::uint64_t run = 0;
    AnswerSubject about;
  };
  std::deque<Answer> waiting;
  // An answer is going out now.
  BusyScope sending{"instant answer"};
  // The posted look that sends the waiting answers; 0 when none is posted.
  TaskId look = 0;
};

// Holds `text` for `member` and posts the look that sends it.
void QueueInstantAnswer(Engine& engine, std::string member, std::string text,
                        AnswerSubject about = {});

// Withdraws the posted look; the robot calls it as it goes away.
void CancelAnswerLook(Engine& engine);

}  // namespace zorv
