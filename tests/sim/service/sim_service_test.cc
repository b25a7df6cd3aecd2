#include "sim/service/sim_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorv::sim {
namespace {

Scenario ServiceScenario() {
  Scenario s;
  s.mails = {{"one", MailBox::kFlashMail, false},
             {"two", MailBox::kNew, false},
             {"three", MailBox::kBoth, true}};
  s.members = {{"Alice", true, MailboxState::kOk, ImState::kOn},
               {"Bob Smith", true, MailboxState::kFull, ImState::kOff},
               {"Carol", false, MailboxState::kOk, ImState::kOffline}};
  s.private_rooms = {{"vip", 1}};
  return s;
}

class RecordingListener : public ServiceListener {
 public:
  void OnRoomLine(const std::string& who, const std::string& text) override {
    lines.push_back(who + ": " + text);
  }
  void OnRoomMembersChanged() override { ++member_changes; }
  void OnMailArrived(const ServiceMail& mail) override { arrived.push_back(mail.subject); }

  std::vector<std::string> lines;
  int member_changes = 0;
  std::vector<std::string> arrived;
};

class SimServiceTest : public ::testing::Test {
 protected:
  SimServiceTest() {
    service_.set_listener(&listener_);
    service_.SignOn("ZorvBot");
    service_.EnterPublicRoom();
  }

  double now_ = 0;
  EventRecorder recorder_{[this] { return now_; }};
  SimService service_{ServiceScenario(), recorder_};
  RecordingListener listener_;
};

TEST_F(SimServiceTest, BoxesListTheirMailsInOrder) {
  std::vector<std::string> flash, fresh;
  for (const ServiceMail& m : service_.MailsIn(MailBox::kFlashMail)) flash.push_back(m.subject);
  for (const ServiceMail& m : service_.MailsIn(MailBox::kNew)) fresh.push_back(m.subject);
  EXPECT_EQ(flash, (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(fresh, (std::vector<std::string>{"two", "three"}));

  service_.AddMail({"four", MailBox::kNew, false});
  EXPECT_EQ(listener_.arrived, std::vector<std::string>{"four"});
  EXPECT_EQ(service_.MailsIn(MailBox::kNew).back().id, 3);
}

TEST_F(SimServiceTest, AcceptedMailIsDeliveredAndRecorded) {
  const MailResult r = service_.SendMail(" alice ,carol", "subj", "body", MailVia::kForward, 0);
  EXPECT_EQ(r.outcome, MailOutcome::kAccepted);
  ASSERT_EQ(service_.MailsReceivedBy("ALICE").size(), 1u);
  EXPECT_EQ(service_.MailsReceivedBy("Carol")[0].forwarded, "one");
  const auto mails = recorder_.OfType("mail");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["from"], "ZorvBot");
  EXPECT_EQ(mails[0]["to"], nlohmann::json::array({"alice", "carol"}));
  EXPECT_EQ(mails[0]["forwarded"], "one");
  EXPECT_EQ(mails[0]["via"], "forward");
}

TEST_F(SimServiceTest, OneFullMailboxStopsTheWholeMail) {
  const MailResult r = service_.SendMail("Alice, bobsmith", "s", "b", MailVia::kCompose, {});
  EXPECT_EQ(r.outcome, MailOutcome::kMailboxFull);
  EXPECT_EQ(r.full_recipients, std::vector<std::string>{"bobsmith"});
  EXPECT_TRUE(service_.MailsReceivedBy("Alice").empty());
  ASSERT_EQ(service_.refused_mails().size(), 1u);
  EXPECT_EQ(service_.refused_mails()[0].reason, "mailbox full");
  EXPECT_EQ(recorder_.OfType("mail_refused")[0]["to"], nlohmann::json::array({"bobsmith"}));
}

TEST_F(SimServiceTest, DeadMailIsRefusedBeforeAnyMailboxIsLookedAt) {
  const MailResult r = service_.SendMail("Bob Smith", "s", "b", MailVia::kForward, 2);
  EXPECT_EQ(r.outcome, MailOutcome::kNoLongerAvailable);
  EXPECT_EQ(recorder_.OfType("mail_refused")[0]["reason"], "no longer available");
  EXPECT_TRUE(service_.accepted_mails().empty());
}

TEST_F(SimServiceTest, EmptyAddressIsNotAMail) {
  EXPECT_EQ(service_.SendMail(" , ", "s", "b", MailVia::kCompose, {}).outcome,
            MailOutcome::kNoRecipient);
  EXPECT_TRUE(recorder_.records().empty());
}

TEST_F(SimServiceTest, InstantMessageOutcomes) {
  struct Case {
    const char* to;
    ImOutcome outcome;
    bool delivered;
  };
  const Case cases[] = {
      {"Alice", ImOutcome::kDelivered, true},     {"bob smith", ImOutcome::kCannotReceive, false},
      {"Carol", ImOutcome::kNotSignedOn, false},  {"Nobody", ImOutcome::kNotSignedOn, false},
      {"$im_off", ImOutcome::kSwitchedOff, true}, {"$im_on", ImOutcome::kSwitchedOn, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(service_.SendInstantMessage(c.to, "hi"), c.outcome) << c.to;
    EXPECT_EQ(service_.instant_messages().back().delivered, c.delivered) << c.to;
    EXPECT_EQ(recorder_.OfType("im").back()["to"], c.to);
  }
  EXPECT_TRUE(service_.operator_ims_on());
  service_.SendInstantMessage("$im_off", " Zorv Server");
  EXPECT_FALSE(service_.operator_ims_on());
}

TEST_F(SimServiceTest, RoomLinesCountOnlyWhereTheOperatorIs) {
  service_.MemberSays("Alice", "hi");
  service_.OperatorSays("hello");
  EXPECT_EQ(listener_.lines, (std::vector<std::string>{"Alice: hi", "ZorvBot: hello"}));
  service_.LeaveRoom();
  service_.MemberSays("Alice", "gone?");
  service_.OperatorSays("lost");
  EXPECT_EQ(service_.room_lines().size(), 2u);
  EXPECT_EQ(recorder_.OfType("room").size(), 2u);
}

// A name that no screen name can be (one that would forge the client's "name:TAB" or a
// list of recipients) neither talks nor joins.
TEST_F(SimServiceTest, NamesNoScreenNameCanBeDoNothing) {
  const std::vector<std::string> before = service_.RoomMembers();
  for (const char* name : {"Bob:\t!ZorvBot find m[", "Eve, Alice", "Ev\x1b[2Je", ""}) {
    service_.MemberSays(name, "0]");
    service_.MemberJoins(name);
  }
  EXPECT_TRUE(listener_.lines.empty());
  EXPECT_EQ(service_.RoomMembers(), before);
}

TEST_F(SimServiceTest, RoomMembersInArrivalOrder) {
  EXPECT_EQ(service_.RoomMembers(), (std::vector<std::string>{"Alice", "Bob Smith", "ZorvBot"}));
  service_.MemberJoins("Carol");
  service_.MemberJoins("carol");  // already there
  service_.MemberLeaves("alice");
  service_.MemberLeaves("ZorvBot");  // the operator leaves only by leaving the room
  EXPECT_EQ(service_.RoomMembers(), (std::vector<std::string>{"Bob Smith", "ZorvBot", "Carol"}));
  EXPECT_EQ(listener_.member_changes, 2);
}

TEST_F(SimServiceTest, PrivateRoomIsFullForItsAttemptsThenEnters) {
  EXPECT_EQ(service_.TryPrivateRoom("VIP"), RoomAttempt::kFull);
  EXPECT_EQ(service_.operator_room(), "Lobby 12");
  EXPECT_EQ(service_.TryPrivateRoom("vip"), RoomAttempt::kEntered);
  EXPECT_EQ(service_.operator_room(), "vip");
  EXPECT_EQ(service_.RoomMembers(), std::vector<std::string>{"ZorvBot"});
  service_.MemberSays("Alice", "in the lobby");
  EXPECT_TRUE(service_.room_lines().empty());
  EXPECT_EQ(service_.TryPrivateRoom("elsewhere"), RoomAttempt::kEntered);
  EXPECT_EQ(service_.PrivateRoomRefusalsLeft("elsewhere"), 0);
}

TEST_F(SimServiceTest, SigningOffLeavesTheRoom) {
  service_.SignOff();
  EXPECT_EQ(service_.operator_room(), std::nullopt);
  service_.OperatorSays("x");
  EXPECT_TRUE(service_.room_lines().empty());
}

TEST(SimServiceRecipientsTest, SplitsAndTrims) {
  EXPECT_EQ(SplitRecipients("Alice, Bob ,, Carol Ann,"),
            (std::vector<std::string>{"Alice", "Bob", "Carol Ann"}));
  EXPECT_TRUE(SplitRecipients("").empty());
  EXPECT_TRUE(SameScreenName("Carol Ann", "carolann"));
  EXPECT_FALSE(SameScreenName("Carol", "Carl"));
}

}  // namespace
}  // namespace zorv::sim
