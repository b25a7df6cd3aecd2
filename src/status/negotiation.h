#pragma once

#include <string_view>

namespace zorv::status {

// Whether an Accept-Encoding header takes gzip (named, or "*", with a weight above 0).
bool AcceptsGzip(std::string_view accept_encoding);

// Whether an If-None-Match header names `etag` (or is "*"): the client's copy is current.
// Entity tags compare weakly, as RFC 9110 has it for If-None-Match.
bool NoneMatchHolds(std::string_view if_none_match, std::string_view etag);

}  // namespace zorv::status
