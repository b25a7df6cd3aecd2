#include "server/member_names.h"

#include "platform/screen_name.h"

namespace zorv {

bool HoldsMember(const ListBox& list, std::string_view name) {
  for (int i = 0; i < list.ListCount(); ++i) {
    if (SameScreenName(list.List(i), name)) return true;
  }
  return false;
}

}  // namespace zorv
