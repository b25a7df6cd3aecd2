#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::status {

// The token of a token file: its first line without the line end and surrounding blanks;
// nothing (with `error`) when the file cannot be read or holds no token.
std::optional<std::string> ReadTokenFile(const std::string& path, std::string& error);

// Whether an Authorization header carries `token` as "Bearer TOKEN". The comparison
// takes the same time wherever the texts differ.
bool BearerMatches(std::string_view authorization, std::string_view token);

}  // namespace zorv::status
