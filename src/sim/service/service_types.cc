#include "sim/service/service_types.h"

#include "platform/text.h"

namespace zorv::sim {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool ListedIn(const ServiceMail& mail, MailBox view) {
  return mail.box == MailBox::kBoth || mail.box == view;
}

std::vector<std::string> SplitRecipients(std::string_view field) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= field.size()) {
    std::size_t end = field.find(',', start);
    if (end == std::string_view::npos) end = field.size();
    std::string_view name = field.substr(start, end - start);
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    if (!name.empty()) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

}  // namespace zorv::sim
