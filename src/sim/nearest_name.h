#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::sim {

// Of `candidates`, the one nearest to `word` by edit distance (the first of equals), for
// "did you mean" hints; "" when there are none or the nearest is `most` edits or more away.
std::string_view NearestName(std::string_view word, std::span<const std::string_view> candidates,
                             std::size_t most);
std::string NearestName(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace zorv::sim
