#pragma once

#include <string_view>

namespace zorv {

// The platform's `Like` with binary comparison (bytes compared as they are, so callers
// fold case themselves). In the pattern: "?" any one character, "*" any run of
// characters (also none), "#" one digit 0-9, "[list]" one character of the list,
// "[!list]" one character not in it; a list holds characters and ascending ranges "a-z";
// a "-" first or last in a list and a "!" that is the whole list stand for themselves;
// "[]" stands for nothing. A pattern that is not valid (a "[" without its "]", a
// descending range) matches no text.
bool VbLike(std::string_view text, std::string_view pattern);

}  // namespace zorv
