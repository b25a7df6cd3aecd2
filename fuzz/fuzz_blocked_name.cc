// The name taken from a full-mailbox error text: never crashes, and is always a piece of
// the text after its preamble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/error_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string name = zorv::BlockedNameFromError(text);
  if (name.empty()) return 0;
  if (text.size() <= 66 || text.substr(66, name.size()) != name) std::abort();
  if (name.find('-') != std::string::npos) std::abort();
  return 0;
}
