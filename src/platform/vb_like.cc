#include "platform/vb_like.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace zorv {
namespace {

using ByteSet = std::bitset<256>;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The list between "[" and "]"; nullopt for a descending range.
std::optional<ByteSet> ParseList(std::string_view list) {
  ByteSet accepts;
  bool negate = false;
  if (list.size() > 1 && list[0] == '!') {
    negate = true;
    list.remove_prefix(1);
  }
  for (std::size_t i = 0; i < list.size();) {
    if (i + 2 < list.size() && list[i + 1] == '-') {
      const unsigned char low = Byte(list[i]);
      const unsigned char high = Byte(list[i + 2]);
      if (low > high) return std::nullopt;
      for (unsigned c = low; c <= high; ++c) accepts.set(c);
      i += 3;
    } else {
      accepts.set(Byte(list[i]));
      ++i;
    }
  }
  if (negate) accepts.flip();
  return accepts;
}

// The text bytes that read as one of `accepts` through the fold.
ByteSet Unfold(const ByteSet& accepts, const ByteMap& fold) {
  ByteSet unfolded;
  for (unsigned c = 0; c < 256; ++c) unfolded[c] = accepts[fold[c]];
  return unfolded;
}

}  // namespace

LikePattern::LikePattern(std::string_view pattern, const ByteMap* fold) {
  // Sets are shared between tokens: a long pattern holds few distinct ones, and the fold
  // is applied once per set. Single characters, "?" and "#" are looked up by their byte;
  // lists by their set.
  std::array<std::optional<std::uint32_t>, 256> byte_ids;
  std::optional<std::uint32_t> any_id;
  std::optional<std::uint32_t> digit_id;
  std::unordered_map<ByteSet, std::uint32_t> list_ids;
  auto add_set = [&](const ByteSet& accepts) {
    sets_.push_back(fold ? Unfold(accepts, *fold) : accepts);
    return static_cast<std::uint32_t>(sets_.size() - 1);
  };
  auto add_token = [&](std::uint32_t id) {
    tokens_.push_back(id);
    ++segments_.back().size;
  };

  tokens_.reserve(pattern.size());
  segments_.reserve(static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '*')) + 1);
  segments_.push_back({});
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      has_star_ = true;
      segments_.push_back({tokens_.size(), 0});
    } else if (c == '?') {
      if (!any_id) any_id = add_set(ByteSet().set());
      add_token(*any_id);
    } else if (c == '#') {
      if (!digit_id) {
        ByteSet digits;
        for (char d = '0'; d <= '9'; ++d) digits.set(Byte(d));
        digit_id = add_set(digits);
      }
      add_token(*digit_id);
    } else if (c == '[') {
      const std::size_t close = pattern.find(']', i + 1);
      if (close == std::string_view::npos) {
        valid_ = false;
        return;
      }
      const std::string_view list = pattern.substr(i + 1, close - i - 1);
      i = close;
      if (list.empty()) continue;  // "[]" stands for nothing
      const std::optional<ByteSet> parsed = ParseList(list);
      if (!parsed) {
        valid_ = false;
        return;
      }
      const auto [it, added] = list_ids.try_emplace(*parsed, 0);
      if (added) it->second = add_set(*parsed);
      add_token(it->second);
    } else {
      std::optional<std::uint32_t>& id = byte_ids[Byte(c)];
      if (!id) id = add_set(ByteSet().set(Byte(c)));
      add_token(*id);
    }
  }
  PlaceAnchors();
}

void LikePattern::PlaceAnchors() {
  // What each distinct set accepts: how many bytes, and which when they are few.
  struct SetBytes {
    std::size_t count = 0;
    std::array<unsigned char, 2> bytes{};
  };
  std::vector<SetBytes> set_bytes(sets_.size());
  for (std::size_t id = 0; id < sets_.size(); ++id) {
    SetBytes& info = set_bytes[id];
    info.count = sets_[id].count();
    if (info.count > info.bytes.size()) continue;
    int k = 0;
    for (unsigned c = 0; c < 256; ++c) {
      if (sets_[id].test(c)) info.bytes[k++] = static_cast<unsigned char>(c);
    }
  }
  for (Segment& segment : segments_) {
    std::size_t fewest = 257;
    for (std::size_t j = 0; j < segment.size; ++j) {
      const std::size_t count = set_bytes[tokens_[segment.begin + j]].count;
      if (count < fewest) {
        fewest = count;
        segment.anchor = j;
      }
    }
    if (fewest > segment.anchor_bytes.size()) continue;
    segment.anchor_byte_count = static_cast<int>(fewest);
    segment.anchor_bytes = set_bytes[tokens_[segment.begin + segment.anchor]].bytes;
  }
}

bool LikePattern::SegmentAt(const Segment& segment, std::string_view text,
                            std::size_t at) const {
  const std::uint32_t* token = tokens_.data() + segment.begin;
  for (std::size_t j = 0; j < segment.size; ++j) {
    if (!sets_[token[j]].test(Byte(text[at + j]))) return false;
  }
  return true;
}

std::size_t LikePattern::FindSegment(const Segment& segment, std::string_view text,
                                     std::size_t from, std::size_t end) const {
  if (segment.size == 0) return from;
  if (from + segment.size > end) return std::string_view::npos;
  // The anchor of a fit at `at` is at `at + anchor`, at most at `last`.
  const std::size_t last = end - segment.size + segment.anchor;
  const char* const data = text.data();
  if (segment.anchor_byte_count > 0) {
    // Jumps between the anchor's bytes; the nearer one is the next candidate.
    std::array<std::size_t, 2> next{};
    auto find_byte = [&](int k, std::size_t start) {
      const void* found = start > last ? nullptr
                                       : std::memchr(data + start, segment.anchor_bytes[k],
                                                     last - start + 1);
      next[k] = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data)
                      : std::string_view::npos;
    };
    for (int k = 0; k < segment.anchor_byte_count; ++k) find_byte(k, from + segment.anchor);
    for (;;) {
      const int k = segment.anchor_byte_count == 2 && next[1] < next[0] ? 1 : 0;
      const std::size_t p = next[k];
      if (p == std::string_view::npos) return p;
      if (SegmentAt(segment, text, p - segment.anchor)) return p - segment.anchor;
      find_byte(k, p + 1);
    }
  }
  const ByteSet& anchor = sets_[tokens_[segment.begin + segment.anchor]];
  for (std::size_t p = from + segment.anchor; p <= last; ++p) {
    if (anchor.test(Byte(data[p])) && SegmentAt(segment, text, p - segment.anchor)) {
      return p - segment.anchor;
    }
  }
  return std::string_view::npos;
}

bool LikePattern::Matches(std::string_view text) const {
  if (!valid_) return false;
  const Segment& head = segments_.front();
  if (!has_star_) return text.size() == head.size && SegmentAt(head, text, 0);

  // Every token but "*" takes exactly one character, so the head must start the text, the
  // tail must end it, and each segment between is best placed as early as it fits.
  const Segment& tail = segments_.back();
  if (text.size() < head.size + tail.size) return false;
  const std::size_t end = text.size() - tail.size;
  if (!SegmentAt(head, text, 0) || !SegmentAt(tail, text, end)) return false;
  std::size_t at = head.size;
  for (std::size_t k = 1; k + 1 < segments_.size(); ++k) {
    at = FindSegment(segments_[k], text, at, end);
    if (at == std::string_view::npos) return false;
    at += segments_[k].size;
  }
  return true;
}

bool VbLike(std::string_view text, std::string_view pattern) {
  return LikePattern(pattern).Matches(text);
}

}  // namespace zorv
