#include "app/soak/answer_checks.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/screen_name.h"
#include "platform/text.h"

namespace zorv::soak {
namespace {

std::string Text(const nlohmann::json& event, const char* key) {
  return Utf8ToCp1252(event.value(key, std::string()));
}

bool EndsWith(std::string_view text, std::string_view ending) { return text.ends_with(ending); }

}  // namespace

AnswerChecks::AnswerChecks(const SoakPlan& plan, Report report)
    : report_(std::move(report)) {
  if (plan.scenario.client) {
    robot_name_ = plan.scenario.client->screen_name;
  }
}

void AnswerChecks::OnInstantMessage(double t, const nlohmann::json& event) {
  if (!SameScreenName(Text(event, "from"), robot_name_)) return;
  const std::string to = Text(event, "to");
  const std::string text = Text(event, "text");
  const std::string key = ScreenNameKey(to);
  if (EndsWith(text, " was sent")) {
    int& untold = forwards_untold_[key];
    if (untold == 0) {
      report_(t, fmt::format("{} was told \"{}\", but no forward of theirs was taken since",
                             Cp1252ToUtf8(to), Cp1252ToUtf8(text)));
    } else {
      --untold;
    }
  }
  if (!event.value("delivered", true)) undelivered_[key].push_back(text);
}

void AnswerChecks::OnForwardAccepted(const std::string& member) {
  ++forwards_untold_[ScreenNameKey(member)];
}

void AnswerChecks::OnToldUndelivered(double t, const std::string& member, const std::string& text,
                                     const std::string& line) {
  std::deque<std::string>& texts = undelivered_[ScreenNameKey(member)];
  const auto it = std::find(texts.begin(), texts.end(), text);
  if (it != texts.end()) {
    texts.erase(it);
    return;
  }
  report_(t, fmt::format("the room was told \"{}\", but no message of that text failed to reach "
                         "that member (or it was told before)",
                         Cp1252ToUtf8(line)));
}

}  // namespace zorv::soak
