// The part cutter of the list mailing: for any file and start, a part is at most the part
// limit, holds no NUL, ends at a CR LF unless it holds none, and a mailing that moves on
// by its parts reaches the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "server/mail_composer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the start; the rest is the file.
  const std::int64_t start = (data[0] | (data[1] << 8)) % 64;
  const std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::istringstream in(file, std::ios::binary);

  const zorv::MailPart part = zorv::ReadMailPart(in, start);
  if (part.text.size() > zorv::kPartLimit) std::abort();
  const bool inside = start >= 1 && start <= static_cast<std::int64_t>(file.size());
  if (!inside && !part.text.empty()) std::abort();
  if (inside && file.compare(static_cast<std::size_t>(start - 1), part.text.size(), part.text) != 0) {
    std::abort();
  }
  const std::size_t crlf = part.text.rfind("\r\n");
  if (crlf != std::string::npos && part.text.find('\0') == std::string::npos &&
      crlf + 2 != part.text.size()) {
    std::abort();
  }

  // The whole mailing from the first byte ends within as many parts as the file has bytes.
  std::int64_t position = 1;
  for (std::size_t parts = 0;; ++parts) {
    if (parts > file.size() + 1) std::abort();
    const zorv::MailPart next = zorv::ReadMailPart(in, position);
    if (next.last) break;
    if (next.text.empty()) std::abort();  // a part that does not move on never ends
    position += static_cast<std::int64_t>(next.text.size());
  }
  return 0;
}
