// The code page conversions: code page 1252 survives a trip through UTF-8 byte for byte,
// any UTF-8 (even malformed) converts, and case folding agrees with the comparisons.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = zorv::Cp1252ToUtf8(bytes);
  if (zorv::Utf8ToCp1252(utf8) != bytes) std::abort();

  const std::string from_utf8 = zorv::Utf8ToCp1252(bytes);
  if (from_utf8.size() > bytes.size()) std::abort();
  if (zorv::Utf8ToCp1252(zorv::Cp1252ToUtf8(from_utf8)) != from_utf8) std::abort();

  const std::string upper = zorv::UpperCp1252(bytes);
  const std::string lower = zorv::LowerCp1252(bytes);
  if (upper.size() != bytes.size() || lower.size() != bytes.size()) std::abort();
  if (!zorv::EqualsIgnoreCase(bytes, upper) || !zorv::EqualsIgnoreCase(bytes, lower)) std::abort();
  if (!zorv::StartsWithIgnoreCase(upper, lower.substr(0, size / 2))) std::abort();
  if (!zorv::ContainsIgnoreCase(lower, upper.substr(size / 3, size / 3))) std::abort();
  const std::string trimmed = zorv::TrimTrailingBlanks(bytes);
  if (!trimmed.empty() && trimmed.back() == ' ') std::abort();
  return 0;
}
