#pragma once

namespace zorv {

struct Engine;

// The engine's announcements in the room, each a few chat lines.
void AnnounceLoad(Engine& engine);
void AnnounceStart(Engine& engine);
void AnnounceStop(Engine& engine);
void AnnouncePause(Engine& engine);
void AnnounceUnpause(Engine& engine);
// D + " lists go out every N min..!!" for the checked timing item; nothing for "Send List
// as Asked".
void TimingLine(Engine& engine);
// Timer2: the periodic notice and the list countdown.
void RoomNoticeTick(Engine& engine);

}  // namespace zorv
