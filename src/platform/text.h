#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zorv {

// Texts inside the robot and the simulated client are code-page 1252 byte strings.
// These convert at the edges and fold case the way that code page does.

// Code page 1252 to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control characters of the same number.
std::string Cp1252ToUtf8(std::string_view cp1252);
// UTF-8 to code page 1252; a character the code page lacks (or a malformed sequence)
// becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);

// Every byte's upper-case and lower-case form, for loops that fold byte by byte.
using ByteMap = std::array<unsigned char, 256>;
const ByteMap& UpperCp1252Table();
const ByteMap& LowerCp1252Table();

char UpperCp1252(char c);
char LowerCp1252(char c);
std::string UpperCp1252(std::string_view s);
std::string LowerCp1252(std::string_view s);

// Comparisons without regard to case, with code page 1252's case folding.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool ContainsIgnoreCase(std::string_view s, std::string_view part);

// Where the first byte of `text` at or after `from` that is not ASCII stands (its size when
// there is none). Eight bytes at a time: long texts are mostly ASCII.
std::size_t FirstNonAscii(std::string_view text, std::size_t from = 0);

// `text` without the blanks at its end (the platform's RTrim).
std::string TrimTrailingBlanks(std::string_view text);

}  // namespace zorv
