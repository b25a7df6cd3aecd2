#include "client/instant_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/window_locator.h"
#include "client/window_search.h"
#include "sim_client_fixture.h"
#include "support/message_recorder.h"

namespace zorv {
namespace {

class InstantMessagesTest : public SimClientTest {
 protected:
  static std::string Scenario(int generation = 3) {
    return DefaultScenario(generation) +
           "[[member]]\nname = \"Dave\"\nims = \"off\"\n"
           "[[member]]\nname = \"Eve\"\nims = \"offline\"\nin_room = false\n";
  }
  std::vector<nlohmann::json> Ims() const { return world_->recorder().OfType("im"); }
  Hwnd ImWindow() {
    return findchildbytitle(windows(), FindClientFrame(desk()), "Send Instant Message");
  }
};

TEST_F(InstantMessagesTest, DeliveredMessageSaysNothingInTheRoom) {
  Load(Scenario());
  SendInstantMessage(desk(), "Alice", "7 was sent", "\x95\xA7\x95");
  loop_.RunFor(Seconds(2));
  ASSERT_EQ(Ims().size(), 1u);
  EXPECT_EQ(Ims()[0]["to"], "Alice");
  EXPECT_EQ(Ims()[0]["text"], "7 was sent");
  EXPECT_EQ(Ims()[0]["delivered"], true);
  EXPECT_TRUE(RoomLines().empty());
  EXPECT_EQ(ImWindow(), kNoWindow);  // the client closed it
}

struct UndeliveredCase {
  const char* recipient;
  const char* room_line;
};

class UndeliveredImTest : public InstantMessagesTest,
                          public ::testing::WithParamInterface<UndeliveredCase> {};

TEST_P(UndeliveredImTest, RoomIsToldInLowerCaseAndTheWindowsClose) {
  Load(Scenario());
  SendInstantMessage(desk(), GetParam().recipient, "7 was sent", "\x95\xA7\x95");
  loop_.RunFor(Seconds(2));
  ASSERT_EQ(Ims().size(), 1u);
  EXPECT_EQ(Ims()[0]["to"], GetParam().recipient);  // addressed exactly as given
  EXPECT_EQ(Ims()[0]["delivered"], false);
  EXPECT_EQ(RoomLines(), (std::vector<std::string>{GetParam().room_line}));
  EXPECT_EQ(ImWindow(), kNoWindow);
  EXPECT_EQ(windows().FindWindow("#32770", "America Online"), kNoWindow);
}

INSTANTIATE_TEST_SUITE_P(Replies, UndeliveredImTest,
                         ::testing::Values(
                             UndeliveredCase{"Dave", "ZorvBot: •§• dave ims-off but 7 was sent"},
                             UndeliveredCase{"Eve", "ZorvBot: •§• eve ghosting but 7 was sent"}));

// A slow client that has not yet taken the first message's send when the second begins:
// the window is waited for before it serves again (a send clicked in it meanwhile would be
// lost), and every answer is told with its own message's text. A client slower than that
// wait still has the first send before it when the second goes out.
struct BackToBackCase {
  const char* name;
  const char* first;   // recipients
  const char* second;
  std::vector<std::string> room_lines;
  bool slower_than_the_wait = false;
};
void PrintTo(const BackToBackCase& c, std::ostream* os) { *os << c.name; }

class BackToBackImTest : public InstantMessagesTest,
                         public ::testing::WithParamInterface<BackToBackCase> {};

TEST_P(BackToBackImTest, EachAnswerIsToldForItsOwnMessage) {
  std::string toml = Scenario();
  toml.replace(toml.find("latency = 0.05"), 14,
               GetParam().slower_than_the_wait ? "latency = 3.0" : "latency = 1.0");
  Load(toml);
  SendInstantMessage(desk(), GetParam().first, "first", "\x95\xA7\x95");
  if (GetParam().slower_than_the_wait) {
    // The wait for the first send gives up; the window for the second is waited for as ever.
    settings_.window_wait_limit = Seconds(1);
    loop_.PostTask(Seconds(0.7), [this] { settings_.window_wait_limit = Seconds(30); });
  }
  SendInstantMessage(desk(), GetParam().second, "second", "\x95\xA7\x95");
  loop_.RunFor(Seconds(70));
  std::vector<std::string> ims;
  for (const auto& im : Ims()) {
    ims.push_back(im["to"].get<std::string>() + ": " + im["text"].get<std::string>());
  }
  EXPECT_EQ(ims, (std::vector<std::string>{std::string(GetParam().first) + ": first",
                                           std::string(GetParam().second) + ": second"}));
  EXPECT_EQ(RoomLines(), GetParam().room_lines);
  EXPECT_EQ(ImWindow(), kNoWindow);
  EXPECT_EQ(windows().FindWindow("#32770", "America Online"), kNoWindow);
}

INSTANTIATE_TEST_SUITE_P(
    SlowClient, BackToBackImTest,
    ::testing::Values(
        BackToBackCase{"BothUndeliveredToOneMember", "Eve", "Eve",
                       {"ZorvBot: \u2022\u00a7\u2022 eve ghosting but first",
                        "ZorvBot: \u2022\u00a7\u2022 eve ghosting but second"}},
        BackToBackCase{"FirstUndelivered", "Eve", "Alice",
                       {"ZorvBot: \u2022\u00a7\u2022 eve ghosting but first"}},
        BackToBackCase{"SecondUndelivered", "Alice", "Eve",
                       {"ZorvBot: \u2022\u00a7\u2022 eve ghosting but second"}},
        BackToBackCase{"SlowerThanTheWaitBothUndelivered", "Eve", "Eve",
                       {"ZorvBot: \u2022\u00a7\u2022 eve ghosting but first",
                        "ZorvBot: \u2022\u00a7\u2022 eve ghosting but second"},
                       true},
        BackToBackCase{"SlowerThanTheWaitFirstUndelivered", "Eve", "Alice",
                       {"ZorvBot: \u2022\u00a7\u2022 eve ghosting but first"}, true},
        BackToBackCase{"SlowerThanTheWaitSecondUndelivered", "Alice", "Eve",
                       {"ZorvBot: \u2022\u00a7\u2022 eve ghosting but second"}, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A send the client takes only after the look for its answer has ended: the next message
// waits for it, and the answer is told for the message it belongs to.
TEST_F(InstantMessagesTest, AnswerLaterThanItsLookIsToldForItsOwnMessage) {
  std::string toml = Scenario();
  toml.replace(toml.find("latency = 0.05"), 14, "latency = 70");
  Load(toml);
  settings_.window_wait_limit = Seconds(100);
  SendInstantMessage(desk(), "Eve", "first", "\x95\xA7\x95");  // its send is taken 70 s on
  loop_.RunFor(Seconds(65));
  SendInstantMessage(desk(), "Eve", "second", "\x95\xA7\x95");
  loop_.RunFor(Seconds(300));
  std::vector<std::string> texts;
  for (const auto& im : Ims()) texts.push_back(im["text"].get<std::string>());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(RoomLines(), (std::vector<std::string>{
                             "ZorvBot: \u2022\u00a7\u2022 eve ghosting but first",
                             "ZorvBot: \u2022\u00a7\u2022 eve ghosting but second"}));
  EXPECT_EQ(ImWindow(), kNoWindow);
}

TEST_F(InstantMessagesTest, OpenWindowIsReusedWithoutAMenuCommand) {
  Load(Scenario());
  ASSERT_NE(OpenInstantMessageWindow(desk()), kNoWindow);
  const Hwnd im = ImWindow();
  test::MessageRecorder recorder(windows());
  recorder.Watch(FindClientFrame(desk()), "frame", {kWmCommand});
  EXPECT_EQ(OpenInstantMessageWindow(desk()), im);
  SendInstantMessage(desk(), "Alice", "3 was sent", "x");
  loop_.RunFor(Seconds(2));
  EXPECT_TRUE(recorder.OfMessage(kWmCommand).empty()) << recorder.Dump();
  ASSERT_EQ(Ims().size(), 1u);
  EXPECT_EQ(Ims()[0]["text"], "3 was sent");
}

struct GenerationCase {
  int generation;
  const char* box_class;
};

class ImGenerationTest : public InstantMessagesTest,
                         public ::testing::WithParamInterface<GenerationCase> {};

TEST_P(ImGenerationTest, TextGoesIntoTheGenerationsMessageBoxOnly) {
  Load(Scenario(GetParam().generation));
  const Hwnd im = OpenInstantMessageWindow(desk());
  ASSERT_NE(im, kNoWindow);
  const Hwnd to = windows().GetWindow(findchildbytitle(windows(), im, "To:"), kGwHwndNext);
  const Hwnd after_to = windows().GetWindow(to, kGwHwndNext);
  const Hwnd rich = findchildbyclass(windows(), im, "RICHCNTL");
  test::MessageRecorder recorder(windows());
  recorder.Watch(after_to, "after recipient", {kWmSetText});
  if (rich != kNoWindow && rich != after_to) recorder.Watch(rich, "rich", {kWmSetText});
  const Hwnd box = GetParam().generation == 25 ? after_to : rich;
  ASSERT_NE(box, kNoWindow);
  EXPECT_EQ(windows().GetClassName(box), GetParam().box_class);
  SendInstantMessage(desk(), "Alice", "5 was sent", "x");
  EXPECT_TRUE(recorder.Matches({{box, kWmSetText, 0, ""}, {box, kWmSetText, 0, "5 was sent"}}));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ImGenerationTest,
                         ::testing::Values(GenerationCase{3, "RICHCNTL"},
                                           GenerationCase{25, "_AOL_Edit"}));

TEST_F(InstantMessagesTest, SwitchSendsTheServerNoteAndClosesTheAcknowledgement) {
  Load(Scenario());
  SwitchInstantMessages(desk(), "$im_off");
  loop_.RunFor(Seconds(2));
  SwitchInstantMessages(desk(), "$im_on");
  loop_.RunFor(Seconds(2));
  ASSERT_EQ(Ims().size(), 2u);
  EXPECT_EQ(Ims()[0]["to"], "$im_off");
  EXPECT_EQ(Ims()[1]["to"], "$im_on");
  for (const auto& im : Ims()) EXPECT_EQ(im["text"], " Zorv Server");
  EXPECT_EQ(windows().FindWindow("#32770", "America Online"), kNoWindow);
  EXPECT_EQ(ImWindow(), kNoWindow);
  EXPECT_TRUE(front_end_.notes().empty());
}

TEST_F(InstantMessagesTest, NoClientMeansNoWindowAndANote) {
  Load("[run]\nduration = 60\n");
  EXPECT_EQ(OpenInstantMessageWindow(desk()), kNoWindow);
  EXPECT_EQ(front_end_.notes().size(), 1u);
  SendInstantMessage(desk(), "Alice", "1 was sent", "x");  // gives up again, sends nothing
  EXPECT_TRUE(Ims().empty());
}

}  // namespace
}  // namespace zorv
