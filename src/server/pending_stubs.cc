// Weak stand-ins for entry points that are still being written; each real definition
// replaces its stand-in at link time. Remove this file once all exist.
#include "commands/operator_commands.h"
#include "platform/window_types.h"
#include "server/find.h"
#include "server/list_mailing.h"
#include "server/mail_list_builder.h"
#include "server/main_window.h"
#include "server/request_intake.h"
#include "server/robot.h"
#include "server/room_notices.h"
#include "server/server_state.h"
#include "server/serving_tick.h"
#include "server/start_stop.h"
#include "windows/aux_window_handlers.h"

#define ZORV_PENDING __attribute__((weak))

namespace zorv {

ZORV_PENDING void RefreshWaitingLabel(Robot&) {}
ZORV_PENDING void RefreshCompletedLabel(Robot&) {}
ZORV_PENDING void RefreshListWaitingLabel(Robot&) {}
ZORV_PENDING void RefreshStatusCounters(Robot&) {}
ZORV_PENDING void DropClickedListEntry(Robot&) {}
ZORV_PENDING void BanSelectedMember(Robot&) {}
ZORV_PENDING void UnbanSelectedMember(Robot&) {}
ZORV_PENDING void HousekeepingTick(Robot&) {}
ZORV_PENDING std::string FormatClock(int, int) { return {}; }
ZORV_PENDING void TakeChatLine(Robot&, LParam) {}
ZORV_PENDING void TakeChatText(Robot&, std::string_view) {}
ZORV_PENDING void StartServer(Robot&) {}
ZORV_PENDING void StopServer(Robot&) {}
ZORV_PENDING void TogglePause(Robot&) {}
ZORV_PENDING void AnnounceLoad(Robot&) {}
ZORV_PENDING void AnnounceStart(Robot&) {}
ZORV_PENDING void AnnounceStop(Robot&) {}
ZORV_PENDING void AnnouncePause(Robot&) {}
ZORV_PENDING void AnnounceUnpause(Robot&) {}
ZORV_PENDING void TimingLine(Robot&) {}
ZORV_PENDING void RoomNoticeTick(Robot&) {}
ZORV_PENDING void ResetButtons(Robot&) {}
ZORV_PENDING void DockStatusWindow(Robot&) {}
ZORV_PENDING void DragWindow(Robot&) {}
ZORV_PENDING void ServingTick(Robot&) {}
ZORV_PENDING TickFlow ServeSendRequest(Robot&) { return TickFlow::kGoOn; }
ZORV_PENDING void BuildMailList(Robot&) {}
ZORV_PENDING TickFlow ServeListMailing(Robot&) { return TickFlow::kGoOn; }
ZORV_PENDING void RestartListCountdown(Robot&) {}
ZORV_PENDING TickFlow ServeFindRequest(Robot&) { return TickFlow::kGoOn; }
ZORV_PENDING void ShowMailLoadPrompt(Robot&) {}
ZORV_PENDING void LoadRoomBuster(Robot&) {}
ZORV_PENDING void LoadCustomizeWindow(Robot&) {}
ZORV_PENDING void LoadChatConsole(Robot&) {}

}  // namespace zorv
