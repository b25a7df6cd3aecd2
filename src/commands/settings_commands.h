#pragma once

namespace zorv {

struct Engine;

// The commands behind the Settings menu's items that change settings: list timing, mail
// source, notification mode, the chat console option, the stuck-request reset and the
// extras. Each runs as the item's click.

// "Rest Server": drops the head of the SEND queue, which may be stuck.
void RestServer(Engine& engine);
// List timing: 0 is "Send List as Asked", 1 to 5 the "Go out in N min.." items. Sets the
// list countdown to `minutes` and checks exactly that item.
void SetListTiming(Engine& engine, int minutes);

enum class MailSourceChoice { kFlashMail, kNewMail };
void SetMailSource(Engine& engine, MailSourceChoice source);

// "Serve Chat ": the caption is the setting; the check mark follows it.
void ToggleServeChat(Engine& engine);
// "Notify Chat": on when off; both modes off (silent) when on.
void ChooseNotifyChat(Engine& engine);
// "IM": always on afterwards, "Notify Chat" off.
void ChooseInstantMessages(Engine& engine);

// The Extras submenu: each item switches its extra on or off; ShowExtras puts the check
// marks where the settings are (also after a scenario set them). Flood ignore switched off
// lets the members it ignores back in.
enum class ExtraChoice { kFairQueue, kMemberCap, kQueueStatus, kSelfRemoval, kPosition, kFlood };
void ToggleExtra(Engine& engine, ExtraChoice extra);
void ShowExtras(Engine& engine);

}  // namespace zorv
