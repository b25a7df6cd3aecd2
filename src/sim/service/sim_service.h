#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/event_recorder.h"
#include "sim/scenario.h"
#include "sim/service/service_types.h"

namespace zorv::sim {

// What the service tells the operator's client.
class ServiceListener {
 public:
  virtual ~ServiceListener() = default;
  // A line said in the room the operator is in (the operator's own lines too).
  virtual void OnRoomLine(const std::string& who, const std::string& text) = 0;
  // Someone entered or left the operator's room.
  virtual void OnRoomMembersChanged() = 0;
  // Someone entered the operator's room and is now last in its member list; a listener
  // that keeps a copy of the list can append instead of copying it all again.
  virtual void OnRoomMemberAdded(const std::string& /*name*/) { OnRoomMembersChanged(); }
  // A mail arrived in the operator's mailboxes.
  virtual void OnMailArrived(const ServiceMail& mail) = 0;
};

// The online service behind the simulated client: members, the operator's mailboxes,
// rooms and private rooms, mail and instant-message delivery. It decides what it accepts
// and records every accepted or refused mail, every instant message and every line said
// in the operator's room through the recorder, and keeps them for tests.
class SimService {
 public:
  static constexpr std::string_view kDefaultPublicRoom = "Lobby 12";

  // Takes the scenario's members, private rooms and mails.
  SimService(Scenario scenario, EventRecorder& recorder,
             std::string public_room = std::string(kDefaultPublicRoom));
  SimService(const SimService&) = delete;
  SimService& operator=(const SimService&) = delete;

  // At most one listener: the operator's client; nullptr detaches it.
  void set_listener(ServiceListener* listener) { listener_ = listener; }

  // The operator's session. Signing off leaves the operator's room.
  void SignOn(std::string screen_name);
  void SignOff();
  bool signed_on() const { return signed_on_; }
  const std::string& screen_name() const { return screen_name_; }

  // Rooms. Entering a room leaves the one the operator was in.
  const std::string& public_room_name() const { return rooms_.front().name; }
  void EnterPublicRoom();
  // A private room refuses the operator as full `full_for` times, then lets them in, to
  // its scenario members; an unknown name is a new, empty private room.
  RoomAttempt TryPrivateRoom(const std::string& name);
  void LeaveRoom();
  // The operator's room, if any.
  std::optional<std::string> operator_room() const;
  // Who is in the operator's room, in the order they came in (the operator too).
  const std::vector<std::string>& RoomMembers() const;

  // Members' doings (the timeline). A member talks in the public room, and in a private
  // room they sit in; the line is heard only where the operator is. A name that no screen
  // name can be (letters, digits and blanks) says nothing and joins no room.
  void MemberSays(const std::string& who, const std::string& text);
  void MemberJoins(const std::string& who);
  void MemberLeaves(const std::string& who);
  // A new mail in the operator's boxes.
  void AddMail(const ScenarioMail& mail);

  // The operator's doings (through the client). Nothing happens while signed off.
  void OperatorSays(const std::string& text);
  // `to_field`: the address fields as typed. `forwarded`: the id of the mail forwarded.
  MailResult SendMail(std::string_view to_field, const std::string& subject,
                      const std::string& body, MailVia via, std::optional<int> forwarded);
  ImOutcome SendInstantMessage(const std::string& to, const std::string& text);

  // The mailboxes.
  const std::vector<ServiceMail>& mails() const { return mails_; }
  const ServiceMail* FindMail(int id) const;
  // The mails a box (kNew or kFlashMail) lists, in order.
  std::vector<ServiceMail> MailsIn(MailBox view) const;

  // What happened, for tests; nothing of it once keeping history was switched off.
  bool operator_ims_on() const { return operator_ims_on_; }
  const std::vector<SentMail>& accepted_mails() const { return accepted_; }
  const std::vector<RefusedMail>& refused_mails() const { return refused_; }
  // The mails delivered to a member (compared as screen names).
  std::vector<SentMail> MailsReceivedBy(std::string_view member) const;
  // Every line said in the operator's room.
  const std::vector<RoomLine>& room_lines() const { return room_lines_; }
  // Whether the service keeps the mails, refusals, instant messages and room lines it
  // saw (it does by default); a long run that streams its events keeps none, so its
  // memory does not grow with them.
  void set_keep_history(bool keep) { keep_history_ = keep; }
  const std::vector<SentInstantMessage>& instant_messages() const { return ims_; }
  // The attempts a private room still refuses; nullopt for an unknown room.
  std::optional<int> PrivateRoomRefusalsLeft(std::string_view name) const;

 private:
  struct Member {
    std::string name;
    MailboxState mailbox = MailboxState::kOk;
    ImState ims = ImState::kOn;
    std::vector<std::size_t> received;  // indices into accepted_
  };
  struct Room {
    std::string name;
    bool is_private = false;
    int full_for = 0;
    std::vector<std::string> members;  // in the order they came in
    // How many entries of `members` each screen name key has, so that asking whether
    // someone is there takes constant time however full the room is.
    std::unordered_map<std::string, int> present;

    bool Has(std::string_view who) const { return present.contains(ScreenNameKey(who)); }
    void Add(std::string who);
    void Remove(std::string_view who);
  };

  Member* FindMember(std::string_view name);
  const Member* FindMember(std::string_view name) const;
  Member& MemberNamed(const std::string& name);
  Room* FindRoom(std::string_view name, bool is_private);
  void Enter(std::size_t room);
  void RecordRoomLine(const std::string& who, const std::string& text);
  void NotifyMembersChanged(std::size_t room);

  EventRecorder& recorder_;
  ServiceListener* listener_ = nullptr;
  std::string screen_name_;
  bool signed_on_ = false;
  bool operator_ims_on_ = true;
  std::vector<Member> members_;
  std::unordered_map<std::string, std::size_t> member_index_;  // screen name key -> members_
  std::vector<Room> rooms_;  // the public room first
  std::optional<std::size_t> operator_room_;
  const std::vector<std::string> nobody_;  // the members of no room
  std::vector<ServiceMail> mails_;
  std::vector<SentMail> accepted_;
  std::vector<RefusedMail> refused_;
  std::vector<RoomLine> room_lines_;
  bool keep_history_ = true;
  std::vector<SentInstantMessage> ims_;
};

}  // namespace zorv::sim
