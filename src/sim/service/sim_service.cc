#include "sim/service/sim_service.h"

#include <algorithm>
#include <utility>

namespace zorv::sim {
namespace {

constexpr std::string_view kImOff = "$im_off";
constexpr std::string_view kImOn = "$im_on";

const char* ViaText(MailVia via) { return via == MailVia::kForward ? "forward" : "compose"; }

}  // namespace

void SimService::Room::Add(std::string who) {
  ++present[ScreenNameKey(who)];
  members.push_back(std::move(who));
}

void SimService::Room::Remove(std::string_view who) {
  const std::string key = ScreenNameKey(who);
  if (present.erase(key) == 0) return;
  std::erase_if(members, [&](const std::string& n) { return ScreenNameKey(n) == key; });
}

SimService::SimService(Scenario scenario, EventRecorder& recorder, std::string public_room)
    : recorder_(recorder) {
  rooms_.push_back(Room{std::move(public_room), false, 0, {}, {}});
  for (const ScenarioMember& m : scenario.members) {
    member_index_.emplace(ScreenNameKey(m.name), members_.size());
    members_.push_back(Member{m.name, m.mailbox, m.ims, {}});
    if (m.in_room && !rooms_.front().Has(m.name)) rooms_.front().Add(m.name);
  }
  for (const ScenarioPrivateRoom& r : scenario.private_rooms) {
    Room& room = rooms_.emplace_back(Room{r.name, true, std::max(r.full_for, 0), {}, {}});
    for (const std::string& name : r.members) {
      if (!room.Has(name)) room.Add(MemberNamed(name).name);
    }
  }
  mails_.reserve(scenario.mails.size());
  for (ScenarioMail& m : scenario.mails) {
    mails_.push_back(
        ServiceMail{static_cast<int>(mails_.size()), std::move(m.subject), m.box, m.dead});
  }
}

void SimService::SignOn(std::string screen_name) {
  if (signed_on_) SignOff();
  screen_name_ = std::move(screen_name);
  signed_on_ = true;
}

void SimService::SignOff() {
  LeaveRoom();
  signed_on_ = false;
}

SimService::Member* SimService::FindMember(std::string_view name) {
  const auto it = member_index_.find(ScreenNameKey(name));
  return it == member_index_.end() ? nullptr : &members_[it->second];
}

const SimService::Member* SimService::FindMember(std::string_view name) const {
  const auto it = member_index_.find(ScreenNameKey(name));
  return it == member_index_.end() ? nullptr : &members_[it->second];
}

SimService::Member& SimService::MemberNamed(const std::string& name) {
  const auto [it, added] = member_index_.emplace(ScreenNameKey(name), members_.size());
  if (added) members_.push_back(Member{name, MailboxState::kOk, ImState::kOn, {}});
  return members_[it->second];
}

SimService::Room* SimService::FindRoom(std::string_view name, bool is_private) {
  for (Room& r : rooms_) {
    if (r.is_private == is_private && SameScreenName(r.name, name)) return &r;
  }
  return nullptr;
}

void SimService::Enter(std::size_t room) {
  LeaveRoom();
  rooms_[room].Add(screen_name_);
  operator_room_ = room;
}

void SimService::EnterPublicRoom() {
  if (!signed_on_) return;
  Enter(0);
}

RoomAttempt SimService::TryPrivateRoom(const std::string& name) {
  Room* room = FindRoom(name, /*is_private=*/true);
  if (room == nullptr) {
    rooms_.push_back(Room{name, true, 0, {}, {}});
    room = &rooms_.back();
  }
  if (room->full_for > 0) {
    --room->full_for;
    return RoomAttempt::kFull;
  }
  if (signed_on_) Enter(static_cast<std::size_t>(room - rooms_.data()));
  return RoomAttempt::kEntered;
}

void SimService::LeaveRoom() {
  if (!operator_room_) return;
  rooms_[*operator_room_].Remove(screen_name_);
  operator_room_.reset();
}

std::optional<std::string> SimService::operator_room() const {
  if (!operator_room_) return std::nullopt;
  return rooms_[*operator_room_].name;
}

const std::vector<std::string>& SimService::RoomMembers() const {
  if (!operator_room_) return nobody_;
  return rooms_[*operator_room_].members;
}

void SimService::RecordRoomLine(const std::string& who, const std::string& text) {
  if (keep_history_) room_lines_.push_back(RoomLine{rooms_[*operator_room_].name, who, text});
  recorder_.RoomLine(who, text);
  if (listener_) listener_->OnRoomLine(who, text);
}

void SimService::NotifyMembersChanged(std::size_t room) {
  if (operator_room_ == room && listener_) listener_->OnRoomMembersChanged();
}

void SimService::MemberSays(const std::string& who, const std::string& text) {
  // Members talk in the public room, and in a private room those who sit in it; only a
  // line the operator is there to hear counts.
  if (!operator_room_ || !IsScreenName(who)) return;
  if (*operator_room_ != 0 && !rooms_[*operator_room_].Has(who)) return;
  RecordRoomLine(who, text);
}

void SimService::MemberJoins(const std::string& who) {
  // The service knows no one by a name that no screen name can be.
  if (!IsScreenName(who)) return;
  const Member& member = MemberNamed(who);
  Room& room = rooms_.front();
  if (room.Has(member.name)) return;
  room.Add(member.name);
  if (operator_room_ == 0 && listener_) listener_->OnRoomMemberAdded(room.members.back());
}

void SimService::MemberLeaves(const std::string& who) {
  if (SameScreenName(who, screen_name_) || !rooms_.front().Has(who)) return;
  rooms_.front().Remove(who);
  NotifyMembersChanged(0);
}

void SimService::AddMail(const ScenarioMail& mail) {
  mails_.push_back(ServiceMail{static_cast<int>(mails_.size()), mail.subject, mail.box, mail.dead});
  if (listener_) listener_->OnMailArrived(mails_.back());
}

void SimService::OperatorSays(const std::string& text) {
  if (!signed_on_ || !operator_room_) return;
  RecordRoomLine(screen_name_, text);
}

const ServiceMail* SimService::FindMail(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= mails_.size()) return nullptr;
  return &mails_[static_cast<std::size_t>(id)];
}

std::vector<ServiceMail> SimService::MailsIn(MailBox view) const {
  std::vector<ServiceMail> listed;
  for (const ServiceMail& m : mails_) {
    if (ListedIn(m, view)) listed.push_back(m);
  }
  return listed;
}

MailResult SimService::SendMail(std::string_view to_field, const std::string& subject,
                                const std::string& body, MailVia via,
                                std::optional<int> forwarded) {
  const std::vector<std::string> to = SplitRecipients(to_field);
  if (to.empty()) return MailResult{MailOutcome::kNoRecipient, {}};
  const ServiceMail* original = forwarded ? FindMail(*forwarded) : nullptr;
  if (original != nullptr && original->dead) {
    if (keep_history_) {
      refused_.push_back(RefusedMail{screen_name_, to, subject, "no longer available"});
    }
    recorder_.MailRefused(screen_name_, to, subject, "no longer available");
    return MailResult{MailOutcome::kNoLongerAvailable, {}};
  }
  std::vector<std::string> full;
  for (const std::string& name : to) {
    const Member* m = FindMember(name);
    if (m != nullptr && m->mailbox == MailboxState::kFull) full.push_back(name);
  }
  if (!full.empty()) {
    if (keep_history_) {
      refused_.push_back(RefusedMail{screen_name_, full, subject, "mailbox full"});
    }
    recorder_.MailRefused(screen_name_, full, subject, "mailbox full");
    return MailResult{MailOutcome::kMailboxFull, std::move(full)};
  }
  std::optional<std::string> forwarded_subject;
  if (original != nullptr) forwarded_subject = original->subject;
  if (keep_history_) {
    accepted_.push_back(SentMail{screen_name_, to, subject, body, via, forwarded_subject});
    for (const std::string& name : to) MemberNamed(name).received.push_back(accepted_.size() - 1);
  }
  recorder_.MailAccepted(screen_name_, to, subject, body, ViaText(via), forwarded_subject);
  return MailResult{MailOutcome::kAccepted, {}};
}

ImOutcome SimService::SendInstantMessage(const std::string& to, const std::string& text) {
  ImOutcome outcome = ImOutcome::kNotSignedOn;
  if (SameScreenName(to, kImOff)) {
    operator_ims_on_ = false;
    outcome = ImOutcome::kSwitchedOff;
  } else if (SameScreenName(to, kImOn)) {
    operator_ims_on_ = true;
    outcome = ImOutcome::kSwitchedOn;
  } else if (const Member* m = FindMember(to)) {
    if (m->ims == ImState::kOn) {
      outcome = ImOutcome::kDelivered;
    } else if (m->ims == ImState::kOff) {
      outcome = ImOutcome::kCannotReceive;
    }
  }
  const bool delivered = outcome == ImOutcome::kDelivered || outcome == ImOutcome::kSwitchedOff ||
                         outcome == ImOutcome::kSwitchedOn;
  if (keep_history_) ims_.push_back(SentInstantMessage{screen_name_, to, text, delivered});
  recorder_.InstantMessage(screen_name_, to, text, delivered);
  return outcome;
}

std::vector<SentMail> SimService::MailsReceivedBy(std::string_view member) const {
  std::vector<SentMail> received;
  if (const Member* m = FindMember(member)) {
    for (std::size_t i : m->received) received.push_back(accepted_[i]);
  }
  return received;
}

std::optional<int> SimService::PrivateRoomRefusalsLeft(std::string_view name) const {
  for (const Room& r : rooms_) {
    if (r.is_private && SameScreenName(r.name, name)) return r.full_for;
  }
  return std::nullopt;
}

}  // namespace zorv::sim
