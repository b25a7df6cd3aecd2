#pragma once

namespace zorv {

class Robot;

// The robot's announcements in the room, each a few chat lines.
void AnnounceLoad(Robot& robot);
void AnnounceStart(Robot& robot);
void AnnounceStop(Robot& robot);
void AnnouncePause(Robot& robot);
void AnnounceUnpause(Robot& robot);
// D + " lists go out every N min..!!" for the checked timing item; nothing for "Send List
// as Asked".
void TimingLine(Robot& robot);
// Timer2: the periodic notice and the list countdown.
void RoomNoticeTick(Robot& robot);

}  // namespace zorv
