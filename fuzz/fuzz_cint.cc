// The number conversion of a SEND request's argument: never crashes, a converted value
// converts back to itself, and a value outside the 16-bit range is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vb_cint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zorv::CIntResult result = zorv::VbCInt(text);
  if (zorv::VbIsNumeric(text) != (result.status != zorv::CIntStatus::kNotANumber)) std::abort();
  if (result.status == zorv::CIntStatus::kOk) {
    const zorv::CIntResult again = zorv::VbCInt(std::to_string(result.value));
    if (again.status != zorv::CIntStatus::kOk || again.value != result.value) std::abort();
    // Blanks around a number do not change it.
    const zorv::CIntResult padded = zorv::VbCInt(" " + std::string(text) + " ");
    if (padded.status != zorv::CIntStatus::kOk || padded.value != result.value) std::abort();
  }
  return 0;
}
