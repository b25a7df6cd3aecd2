#include "status/negotiation.h"

#include <gtest/gtest.h>

#include "status/encoded_forms.h"

namespace zorv::status {
namespace {

TEST(NegotiationTest, GzipIsTakenOnlyWhenTheClientAcceptsIt) {
  struct Case {
    const char* header;
    bool gzip;
  };
  const Case cases[] = {
      {"", false},
      {"gzip, deflate, br", true},        // a browser
      {"br;q=1.0, gzip;q=0.8, *;q=0.1", true},
      {"GZIP", true},
      {"x-gzip", true},
      {"deflate, br", false},
      {"gzip;q=0", false},                // refused by weight
      {"gzip; q=0.000", false},
      {"*", true},
      {"*;q=0", false},
      {"gzip;q=0, *", false},             // the named weight wins over the wildcard
      {"identity, *;q=0.5", true},
      {"gzipped", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceptsGzip(c.header), c.gzip) << c.header;
}

TEST(NegotiationTest, IfNoneMatchHoldsOnlyForTheTagItNames) {
  const char* tag = "\"abc-12\"";
  struct Case {
    const char* header;
    bool holds;
  };
  const Case cases[] = {
      {"", false},
      {"\"abc-12\"", true},
      {"W/\"abc-12\"", true},             // weak comparison
      {"\"old-1\", \"abc-12\"", true},
      {"\"old-1\",W/\"abc-12\"", true},
      {"\"abc-1\"", false},
      {"\"abc-123\"", false},
      {"abc-12", false},                  // not a quoted tag
      {"\"abc-12", false},
      {"*", true},
      {" * ", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NoneMatchHolds(c.header, tag), c.holds) << c.header;
}

TEST(EncodedFormsTest, TheTagFollowsTheBytesAndTellsTheGzipFormApart) {
  const EncodedForms a, b, c;
  EXPECT_EQ(a.ETag("{\"v\":1}", false), b.ETag("{\"v\":1}", false));  // any run, same tag
  EXPECT_NE(a.ETag("{\"v\":1}", false), c.ETag("{\"v\":2}", false));
  EXPECT_NE(a.ETag("{\"v\":1}", false), a.ETag("{\"v\":1}", true));
  EXPECT_TRUE(a.ETag("{\"v\":1}", true).starts_with("\""));
  EXPECT_TRUE(a.ETag("{\"v\":1}", true).ends_with("\""));
}

}  // namespace
}  // namespace zorv::status
