#include "server/mail_banner.h"

#include <gtest/gtest.h>

#include "serving_fixture.h"

namespace zorv {
namespace {

class MailBannerTest : public ServingTest {
 protected:
  void SetUp() override {
    StartServing(Scenario(), /*build=*/false);
    settings_.home_page_address = "http://zorv.example/";
    ServerWindow& s = robot().server;
    s.Text1.text = "DISCLAIMER";
    for (int i = 0; i < 12; ++i) s.List2.AddItem("( " + std::to_string(i) + ") x");
    s.List3.AddItem("Alice - SEND 1");
    s.List3.AddItem("Bob - SEND 2");
    for (int i = 0; i < 7; ++i) s.List13.AddItem("Carol - 3");
    s.Label2.caption = "12";
  }

  static std::string Common() {
    return "DISCLAIMER\r\r\r\n\t"
           "\x95\xA7\x95 \xF2rmv\xE0l\xE8 f\xECn\xE0l s\xE8rv\xE8r\r\n\t"
           "\x95\xA7\x95 !ZorvBot send list -  12 mails \r\n\t"
           "\x95\xA7\x95 !ZorvBot send x \xB7 x is index\r\n\t"
           "\x95\xA7\x95 !ZorvBot find x \xB7 x is search \r\n\t";
  }
  static std::string Counts() {
    return "\x95\xA7\x95 pending requests 2\r\n\t"
           "\x95\xA7\x95 requests served 7\r\n\t"
           "\x95\xA7\x95 Ormvale's Page <A HREF=\"http://zorv.example/\"> here</A>";
  }
};

TEST_F(MailBannerTest, ForwardBannerNamesTheRequest) {
  EXPECT_EQ(BuildMailBanner(engine(), RequestLine::kInclude, BannerEnding::kPlain),
            Common() + "\x95\xA7\x95 your request -\x9B 12\r\n\t" + Counts() + "\r\r\r");
}

TEST_F(MailBannerTest, ListBannerLeavesTheRequestOut) {
  EXPECT_EQ(BuildMailBanner(engine(), RequestLine::kOmit, BannerEnding::kPlain),
            Common() + Counts() + "\r\r\r");
}

TEST_F(MailBannerTest, SearchBannerEndsWithTheTermInLowerCase) {
  EXPECT_EQ(
      BuildMailBanner(engine(), RequestLine::kOmit, BannerEnding::kSearchResults, "ELVIS \xC0"),
      Common() + Counts() + "\r\n\t\x95\xA7\x95 find results for  \"elvis \xE0\"\r\n");
}

}  // namespace
}  // namespace zorv
