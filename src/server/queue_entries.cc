#include "server/queue_entries.h"

namespace zorv {

std::string SendEntry::Format() const { return member + " - SEND " + argument; }

SendEntry SendEntry::Parse(std::string_view entry) {
  const std::size_t dash = entry.find('-');
  if (dash == std::string_view::npos) return {std::string(entry), {}};
  return {std::string(entry.substr(0, dash == 0 ? 0 : dash - 1)),
          dash + 7 < entry.size() ? std::string(entry.substr(dash + 7)) : std::string()};
}

std::string FindEntry::Format() const { return member + ";" + term; }

std::string FindEntry::Completed() const { return member + " - FIND " + term; }

FindEntry FindEntry::Parse(std::string_view entry) {
  const std::size_t semicolon = entry.find(';');
  if (semicolon == std::string_view::npos) return {std::string(entry), {}};
  return {std::string(entry.substr(0, semicolon)), std::string(entry.substr(semicolon + 1))};
}

}  // namespace zorv
