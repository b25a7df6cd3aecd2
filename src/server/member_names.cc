#include "server/member_names.h"

namespace zorv {

bool HoldsMember(const ListBox& list, std::string_view name) {
  return list.ContainsScreenName(name);
}

}  // namespace zorv
