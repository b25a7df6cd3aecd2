#include "server/mail_list_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "platform/vb_like.h"

namespace zorv {
namespace {

using Entries = std::vector<std::string>;

class MailListSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* entry :
         {"( 0) Elvis - live 1977", "( 1) Queen - Wembley", "( 2) Doors - LA Woman",
          "( 3) elvis - Hawaii", "( 4) Prince - 1999", "( 5) Caf\xE9 del Mar [remix]",
          "( 6) \xFFves \x9Alo", "( 7) ELVISELVIS", "( 8) "}) {
      mails_.AddItem(entry);
    }
  }

  Entries Found(std::string_view term) const {
    Entries found;
    for (std::string_view entry : MailsMatching(mails_, term)) found.emplace_back(entry);
    return found;
  }

  ListBox mails_{"List2"};
};

TEST_F(MailListSearchTest, FindsEntriesWhoseUpperCaseIsLikeTheTerm) {
  struct Case {
    const char* term;
    Entries found;
  };
  const Case cases[] = {
      {"ELVIS", {"( 0) Elvis - live 1977", "( 3) elvis - Hawaii", "( 7) ELVISELVIS"}},
      {"ELVIS - ", {"( 0) Elvis - live 1977", "( 3) elvis - Hawaii"}},
      {"CAF\xC9", {"( 5) Caf\xE9 del Mar [remix]"}},  // CAFÉ finds Café
      {"\x9FVES \x8ALO", {"( 6) \xFFves \x9Alo"}},    // ŸVES ŠLO finds ÿves šlo
      {"elvis", {}},                                   // the term is compared as it is
      {"MOTORHEAD", {}},
      {"ELV?S*19##", {"( 0) Elvis - live 1977"}},
      {"[DQ]*E", {"( 1) Queen - Wembley", "( 5) Caf\xE9 del Mar [remix]"}},
      {"( #) ?", {"( 0) Elvis - live 1977", "( 1) Queen - Wembley", "( 2) Doors - LA Woman",
                "( 3) elvis - Hawaii", "( 4) Prince - 1999", "( 5) Caf\xE9 del Mar [remix]",
                "( 6) \xFFves \x9Alo", "( 7) ELVISELVIS"}},
      {"X]", {"( 5) Caf\xE9 del Mar [remix]"}},  // a lone "]" is itself
      {"[[]REMIX]", {"( 5) Caf\xE9 del Mar [remix]"}},  // "[[]" is a "["
      {"[", {}},  // not a valid pattern
      {"1999*", {"( 4) Prince - 1999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(Found(c.term), c.found);
  }
  EXPECT_EQ(Found("").size(), 9u);  // "**" takes every entry, the empty one too
}

// The definition itself, entry by entry, over terms with and without wildcards.
TEST_F(MailListSearchTest, FindsWhatLikeOnEachUpperCasedEntryFinds) {
  const char* const terms[] = {"E",    "ELVISELVIS", "ELVISELVISE", "S - ", " ",    "( ",
                               ") ",   "-",          "L",           "1977", "\xC9", "\xC0",
                               "E*E",  "*",          "?",           "##",   "[!A-Z]",
                               "L*V",  "ELVIS*ELVIS", "[A-]",       "Q*[!Q]"};
  for (const char* term : terms) {
    SCOPED_TRACE(term);
    Entries expected;
    for (const std::string& entry : mails_.items()) {
      if (VbLike(UpperCp1252(entry), "*" + std::string(term) + "*")) expected.push_back(entry);
    }
    EXPECT_EQ(Found(term), expected);
  }
}

}  // namespace
}  // namespace zorv
