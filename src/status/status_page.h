#pragma once

#include <string_view>

namespace zorv::status {

// The live status page, its script and its style: all it needs, served by the program.
extern const std::string_view kStatusPageHtml;
extern const std::string_view kStatusPageScript;
extern const std::string_view kStatusPageStyle;

}  // namespace zorv::status
