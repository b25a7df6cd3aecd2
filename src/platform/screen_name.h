#pragma once

#include <string>
#include <string_view>

namespace zorv {

// Screen names as the service knows them: made of letters, digits and blanks, and the
// same when they differ only in letter case and blanks.

// Whether `name` can be a screen name: letters (code page 1252's), digits and blanks, at
// least one of them not a blank.
bool IsScreenName(std::string_view name);
// Screen names are the same when they differ only in letter case and blanks.
bool SameScreenName(std::string_view a, std::string_view b);
// The form of a screen name that SameScreenName compares: lower case, without blanks.
std::string ScreenNameKey(std::string_view name);

}  // namespace zorv
