// Where the robot's fixed pauses meet the client's latency: each race at a fixed latency on
// both sides of the pause it runs against.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "client/chat_room.h"
#include "robot/sequence_fixture.h"

namespace zorv::sequences {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

struct RaceCase {
  const char* name;
  MailSource source;
  double latency;
  bool works;                       // the sequence still does its job at this latency
  const char* room_line = nullptr;  // what the room is told when it does
};

std::string RaceName(const ::testing::TestParamInfo<RaceCase>& info) { return info.param.name; }
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class SequenceRace : public SequenceTest, public ::testing::WithParamInterface<RaceCase> {
 protected:
  void SetUp() override {
    const RaceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartRobot({3, c.source, {c.latency, c.latency}, 1}));
  }
};

// The buster pauses 0.11 s after the "Edit Go To Menu" command, then waits for the editor:
// a client slower than the pause still gets the entry planted.
class SequenceRaceFavoritePlaces : public SequenceRace {};

TEST_P(SequenceRaceFavoritePlaces, EditorIsWaitedForPastTheBustersPause) {
  ASSERT_TRUE(GetParam().works);
  Menu("shsfghsfgh");
  Operate(sim::ScenarioEvent::Kind::kType, "Bust.Text1", std::nullopt, "vip");
  Click("Bust.Picture1");
  EXPECT_EQ(service().operator_room(), "vip");
  EXPECT_EQ(world().client().favorites()[0].name, "Jalo");
  EXPECT_EQ(windows().WindowCaption(FindChatRoom(desk())), "vip");
  EXPECT_THAT(TopLevels(), IsEmpty());
  EXPECT_TRUE(front_end_.notes().empty());
}

INSTANTIATE_TEST_SUITE_P(, SequenceRaceFavoritePlaces,
                         ::testing::Values(RaceCase{"At110ms", MailSource::kFlashMail, 0.11, true},
                                           RaceCase{"At120ms", MailSource::kFlashMail, 0.12,
                                                    true}),
                         RaceName);

// The dead-mail box is looked for 0.3 s after the Send click (two blanks in the room
// line), again after the member-profile command (FlashMail: no time later) or after the
// Keep click (New Mail: 0.2 s later), and then throughout the wait for the mail to go (one
// blank). A box found only after the forward was logged leaves it in the completed list.
class SequenceRaceDeadMail : public SequenceRace {};

TEST_P(SequenceRaceDeadMail, BoxIsCaughtByOneOfTheLooks) {
  ASSERT_TRUE(GetParam().works);
  ASSERT_NO_FATAL_FAILURE(GetMail());
  QueueSend("Alice", "1");
  QueueSend("Carol", "0");
  EXPECT_THAT(ServeQueue(), ElementsAre("end tick", "go on"));
  EXPECT_THAT(RoomLines(),
              ElementsAre(GetParam().room_line, "ZorvBot: •§• carol •0• sent check your box"));
  ASSERT_EQ(service().refused_mails().size(), 1u);
  EXPECT_EQ(service().refused_mails()[0].subject, "Gone for good");
  ASSERT_EQ(service().accepted_mails().size(), 1u);
  EXPECT_EQ(service().accepted_mails()[0].forwarded, Subjects(GetParam().source)[0]);
  const bool at_first_look = std::string(GetParam().room_line).find("  ") != std::string::npos;
  if (at_first_look) {
    EXPECT_THAT(robot().server.List1.items(), ElementsAre("Carol - SEND 0"));
  } else {
    EXPECT_THAT(robot().server.List1.items(), ElementsAre("Alice - SEND 1", "Carol - SEND 0"));
  }
  EXPECT_TRUE(front_end_.notes().empty());
  ExpectOnlyMailboxLeft();
}

constexpr const char* kDeadAtFirstLook = "ZorvBot: •§• alice  •1• is dead mail!";
constexpr const char* kDeadAtALaterLook = "ZorvBot: •§• alice •1• is dead mail!";

INSTANTIATE_TEST_SUITE_P(
    , SequenceRaceDeadMail,
    ::testing::Values(
        RaceCase{"FlashMailAt300ms", MailSource::kFlashMail, 0.3, true, kDeadAtFirstLook},
        RaceCase{"FlashMailAt310ms", MailSource::kFlashMail, 0.31, true, kDeadAtALaterLook},
        RaceCase{"NewMailAt300ms", MailSource::kNewMail, 0.3, true, kDeadAtFirstLook},
        RaceCase{"NewMailAt400ms", MailSource::kNewMail, 0.4, true, kDeadAtALaterLook},
        RaceCase{"NewMailAt500ms", MailSource::kNewMail, 0.5, true, kDeadAtALaterLook},
        RaceCase{"NewMailAt510ms", MailSource::kNewMail, 0.51, true, kDeadAtALaterLook}),
    RaceName);

// The switch closes the instant-message window right after the click and then waits for
// the client's acknowledgement, so one that comes late is not left on screen.
class SequenceRaceImSwitch : public SequenceRace {};

TEST_P(SequenceRaceImSwitch, AcknowledgementIsWaitedForAndClosed) {
  ASSERT_TRUE(GetParam().works);
  Menu("gsdfgsdfg");  // ims-off
  RunFor(1);
  EXPECT_FALSE(service().operator_ims_on());
  EXPECT_THAT(TopLevels(), IsEmpty());
  EXPECT_TRUE(front_end_.notes().empty());
}

INSTANTIATE_TEST_SUITE_P(, SequenceRaceImSwitch,
                         ::testing::Values(RaceCase{"At100ms", MailSource::kFlashMail, 0.1, true},
                                           RaceCase{"At110ms", MailSource::kFlashMail, 0.11, true},
                                           RaceCase{"At600ms", MailSource::kFlashMail, 0.6,
                                                    true}),
                         RaceName);

// The requester's instant message: its answer is looked for 0.4 s after the Send click
// (the click's own 0.1 s and a pause of 0.3 s), the top of the demo's range. One that comes
// later is found by the looks once a second after it: the room is told all the same and
// the answer does not stay on screen.
class SequenceRaceImReply : public SequenceRace {};

TEST_P(SequenceRaceImReply, AnswerInTimeOrLateIsDismissedAndTold) {
  ASSERT_NO_FATAL_FAILURE(GetMail());
  Menu("itemIM");
  QueueSend("Dave", "0");
  EXPECT_THAT(ServeQueue(), ElementsAre("go on"));
  ASSERT_EQ(service().instant_messages().size(), 1u);
  EXPECT_FALSE(service().instant_messages()[0].delivered);
  RunFor(10);
  EXPECT_THAT(RoomLines(), ElementsAre("ZorvBot: •§• dave ims-off but 0 was sent"));
  EXPECT_THAT(TopLevels(), IsEmpty());
}

// Several messages in a row to one member who takes none: each answer, in time or late,
// is told once and closed; none is taken twice while it closes, and none stays.
TEST_P(SequenceRaceImReply, RepeatedAnswersToOneMemberAreEachToldOnce) {
  ASSERT_NO_FATAL_FAILURE(GetMail());
  Menu("itemIM");
  for (const char* mail : {"0", "2", "0"}) QueueSend("Dave", mail);  // 1 is dead
  EXPECT_THAT(ServeQueue(), ElementsAre("go on", "go on", "go on"));
  RunFor(10);
  EXPECT_THAT(RoomLines(), UnorderedElementsAre("ZorvBot: •§• dave ims-off but 0 was sent",
                                                "ZorvBot: •§• dave ims-off but 2 was sent",
                                                "ZorvBot: •§• dave ims-off but 0 was sent"));
  EXPECT_THAT(TopLevels(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, SequenceRaceImReply,
                         ::testing::Values(RaceCase{"At400ms", MailSource::kFlashMail, 0.4, true},
                                           RaceCase{"At410ms", MailSource::kFlashMail, 0.41,
                                                    false},
                                           RaceCase{"At2500ms", MailSource::kFlashMail, 2.5,
                                                    false}),
                         RaceName);

// An answer that comes after the one look names its member: it is not read as the answer
// to the next requester's instant message (the room never hears "alice ims-off").
TEST_F(SequenceTest, LateImAnswerIsNotTakenForTheNextRequesters) {
  ASSERT_NO_FATAL_FAILURE(StartRobot({3, MailSource::kFlashMail, {0.41, 0.41}, 1}));
  ASSERT_NO_FATAL_FAILURE(GetMail());
  Menu("itemIM");
  QueueSend("Dave", "0");
  QueueSend("Alice", "2");
  EXPECT_THAT(ServeQueue(), ElementsAre("go on", "go on"));
  const auto& ims = service().instant_messages();
  ASSERT_EQ(ims.size(), 2u);
  EXPECT_FALSE(ims[0].delivered);
  EXPECT_TRUE(ims[1].delivered);
  for (const std::string& line : RoomLines()) {
    EXPECT_EQ(line.find("alice"), std::string::npos) << line;
  }
  ExpectOnlyMailboxLeft();
}

}  // namespace
}  // namespace zorv::sequences
