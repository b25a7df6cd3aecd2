#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace zorv {

// The platform's `Like` with binary comparison (bytes compared as they are, so callers
// fold case themselves). In the pattern: "?" any one character, "*" any run of
// characters (also none), "#" one digit 0-9, "[list]" one character of the list,
// "[!list]" one character not in it; a list holds characters and ascending ranges "a-z";
// a "-" first or last in a list and a "!" that is the whole list stand for themselves;
// "[]" stands for nothing. A pattern that is not valid (a "[" without its "]", a
// descending range) matches no text.
bool VbLike(std::string_view text, std::string_view pattern);

// A `Like` pattern compiled once, to match many texts as VbLike would. With a fold, each
// text byte is read through it first: matching text is then VbLike(folded text, pattern)
// without the folded copy. Matching takes at most O(text size * pattern size) steps
// however many "*" the pattern holds.
class LikePattern {
 public:
  explicit LikePattern(std::string_view pattern, const ByteMap* fold = nullptr);

  bool valid() const { return valid_; }
  bool Matches(std::string_view text) const;

 private:
  // The pattern between two "*": one token per text byte, each an index into sets_.
  struct Segment {
    std::size_t begin = 0;  // into tokens_
    std::size_t size = 0;
    // The token that accepts the fewest bytes, where a search for the segment looks first;
    // when it accepts one or two, those bytes.
    std::size_t anchor = 0;
    int anchor_byte_count = 0;
    std::array<unsigned char, 2> anchor_bytes{};
  };

  // Chooses each segment's anchor once the tokens are in place.
  void PlaceAnchors();

  // Whether the segment takes the text's bytes from `at` on.
  bool SegmentAt(const Segment& segment, std::string_view text, std::size_t at) const;
  // The first place from `from` on where the segment fits before `end`, or npos.
  std::size_t FindSegment(const Segment& segment, std::string_view text, std::size_t from,
                          std::size_t end) const;

  bool valid_ = true;
  bool has_star_ = false;
  // Segments in order; with a "*", the first is anchored at the start and the last at the
  // end (either may be empty).
  std::vector<Segment> segments_;
  std::vector<std::uint32_t> tokens_;
  // The distinct sets of text bytes a token accepts, after the fold.
  std::vector<std::bitset<256>> sets_;
};

}  // namespace zorv
