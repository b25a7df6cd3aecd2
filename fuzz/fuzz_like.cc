// The pattern matcher: never crashes, and stays fast for any pattern (runs of "*" must not
// make it try every split of the text). The input is the text, a NUL, then the pattern.
#include <ctime>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vb_like.h"

namespace {

// Processor time, far above what one match of a few kilobytes needs (a blow-up passes it
// by orders); processor time, so that a busy machine does not trip it.
constexpr double kTimeBoundSeconds = 0.2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view text = input.substr(0, nul);
  const std::string_view pattern =
      nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  const std::clock_t start = std::clock();
  const bool matched = zorv::VbLike(text, pattern);
  const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  if (took > kTimeBoundSeconds) {
    std::fprintf(stderr, "VbLike took %.3f s (text %zu bytes, pattern %zu bytes)\n", took,
                 text.size(), pattern.size());
    std::abort();
  }
  // A pattern of one "*" more at its end, or the text itself, still matches.
  if (matched && !zorv::VbLike(text, std::string(pattern) + "*")) std::abort();
  if (text.find_first_of("*?#[") == std::string_view::npos && !zorv::VbLike(text, text)) {
    std::abort();
  }
  return 0;
}
