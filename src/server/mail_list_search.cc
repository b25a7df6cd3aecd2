#include "server/mail_list_search.h"

#include <array>

#include "platform/text.h"
#include "platform/vb_like.h"

namespace zorv {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Finds a text in other texts read through the upper-case fold, without folded copies:
// Horspool's search on the folded bytes. Only a term that is its own upper case can be
// found, as every byte of a folded text is.
class FoldedSearch {
 public:
  explicit FoldedSearch(std::string_view term) : term_(term), fold_(UpperCp1252Table()) {
    for (char c : term) findable_ = findable_ && fold_[Byte(c)] == Byte(c);
    skip_.fill(term.size());
    for (std::size_t i = 0; i + 1 < term.size(); ++i) skip_[Byte(term[i])] = term.size() - 1 - i;
  }

  bool FoundIn(std::string_view text) const {
    const std::size_t m = term_.size();
    if (m == 0) return true;
    if (!findable_ || text.size() < m) return false;
    const unsigned char last = Byte(term_[m - 1]);
    for (std::size_t at = 0; at + m <= text.size();) {
      const unsigned char end = fold_[Byte(text[at + m - 1])];
      if (end == last && Equal(text.substr(at, m - 1))) return true;
      at += skip_[end];
    }
    return false;
  }

 private:
  // Whether `part` folds to the term's start.
  bool Equal(std::string_view part) const {
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (fold_[Byte(part[i])] != Byte(term_[i])) return false;
    }
    return true;
  }

  std::string_view term_;
  const ByteMap& fold_;
  bool findable_ = true;
  std::array<std::size_t, 256> skip_;
};

bool HasWildcard(std::string_view term) {
  return term.find_first_of("*?#[") != std::string_view::npos;
}

template <typename Matches>
std::vector<std::string_view> Select(const ListBox& mails, const Matches& matches) {
  std::vector<std::string_view> found;
  for (const std::string& entry : mails.items()) {
    if (matches(entry)) found.emplace_back(entry);
  }
  return found;
}

}  // namespace

std::vector<std::string_view> MailsMatching(const ListBox& mails, std::string_view term) {
  if (!HasWildcard(term)) {
    const FoldedSearch search(term);
    return Select(mails, [&](std::string_view entry) { return search.FoundIn(entry); });
  }
  std::string pattern;
  pattern.reserve(term.size() + 2);
  pattern.append("*").append(term).append("*");
  const LikePattern like(pattern, &UpperCp1252Table());
  return Select(mails, [&](std::string_view entry) { return like.Matches(entry); });
}

}  // namespace zorv
