#include "server/member_names.h"

#include "platform/screen_name.h"

namespace zorv {

std::vector<std::string> NamesInFullMailboxError(std::string_view error_text) {
  std::vector<std::string> names;
  if (error_text.size() <= static_cast<std::size_t>(kFullMailboxPreamble)) return names;
  std::string_view rest = error_text.substr(kFullMailboxPreamble);
  for (std::size_t end = rest.find(" -"); end != std::string_view::npos; end = rest.find(" -")) {
    names.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  return names;
}

bool HoldsMember(const ListBox& list, std::string_view name) {
  for (int i = 0; i < list.ListCount(); ++i) {
    if (SameScreenName(list.List(i), name)) return true;
  }
  return false;
}

}  // namespace zorv
