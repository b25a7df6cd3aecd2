#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv {

// A mailing of several parts that stopped after some of them went out (the client did not
// open the next compose window, or went away while sending a part). The next time it is
// due it goes on from the part it stopped at, to those it was for who still wait, and
// never mails them again the parts they have; a text whose parts mailed have changed
// since (a list built anew) goes out whole again.
struct PartsLeft {
  std::vector<std::string> for_whom;  // the list batch, or the find entry; empty: none left
  int part = 1;                       // the part it stopped at
  std::int64_t position = 1;          // where that part starts in the text, from 1
  std::uint64_t run = 0;              // the run it belongs to (a Start empties the queues)
  std::size_t sent_hash = 0;          // the text of the parts mailed: changed since, it starts again
};

}  // namespace zorv
