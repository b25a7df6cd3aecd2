#include "commands/settings_commands.h"

#include <string>

#include "server/engine.h"
#include "server/flood_watch.h"

namespace zorv {

void RestServer(Engine& engine) {
  if (engine.server.List3.ListCount() > 0) engine.server.List3.RemoveItem(0);
}

void SetListTiming(Engine& engine, int minutes) {
  if (minutes < 0 || minutes > 5) return;
  engine.server.Label25.caption = std::to_string(minutes);
  for (int i = 0; i <= 5; ++i) engine.menu.timing_items[i]->checked = (i == minutes);
}

void SetMailSource(Engine& engine, MailSourceChoice source) {
  engine.menu.itemFlashMail.checked = source == MailSourceChoice::kFlashMail;
  engine.menu.itemNewMail.checked = source == MailSourceChoice::kNewMail;
}

void ToggleServeChat(Engine& engine) {
  MenuItem& item = engine.menu.itemMChat;
  if (item.caption == "Serve Chat ") {
    item.checked = true;
    item.caption = "Serve Chat    ";
  } else if (item.caption == "Serve Chat    ") {
    item.checked = false;
    item.caption = "Serve Chat ";
  }
}

void ChooseNotifyChat(Engine& engine) {
  MenuForm& menu = engine.menu;
  menu.Notchat.checked = !menu.Notchat.checked;
  menu.itemIM.checked = false;
}

void ChooseInstantMessages(Engine& engine) {
  engine.menu.itemIM.checked = true;
  engine.menu.Notchat.checked = false;
}

void ToggleExtra(Engine& engine, ExtraChoice extra) {
  RobotExtras& x = engine.extras;
  switch (extra) {
    case ExtraChoice::kFairQueue: x.fair_queue = !x.fair_queue; break;
    case ExtraChoice::kMemberCap: x.member_cap = x.member_cap > 0 ? 0 : kMenuMemberCap; break;
    case ExtraChoice::kQueueStatus: x.queue_status = !x.queue_status; break;
    case ExtraChoice::kSelfRemoval: x.self_removal = !x.self_removal; break;
    case ExtraChoice::kPosition: x.position_feedback = !x.position_feedback; break;
    case ExtraChoice::kFlood:
      if (x.flood_ignore_on()) {
        x.flood_lines = 0;
        EndFloodIgnores(engine);
      } else {
        x.flood_lines = kMenuFloodLines;
        x.flood_seconds = kMenuFloodSeconds;
        x.flood_cooldown = kMenuFloodCooldown;
      }
      break;
  }
  ShowExtras(engine);
}

void ShowExtras(Engine& engine) {
  const RobotExtras& x = engine.extras;
  MenuForm& m = engine.menu;
  m.itemFairQueue.checked = x.fair_queue;
  m.itemMemberCap.checked = x.member_cap > 0;
  // A scenario's cap may be another number than the menu's.
  m.itemMemberCap.caption = "Member Cap of " + std::to_string(x.member_cap > 0 ? x.member_cap : kMenuMemberCap);
  m.itemQueueStatus.checked = x.queue_status;
  m.itemSelfRemoval.checked = x.self_removal;
  m.itemPosition.checked = x.position_feedback;
  m.itemFlood.checked = x.flood_ignore_on();
  const bool flood = x.flood_ignore_on();
  m.itemFlood.caption =
      "Flood Ignore (" + std::to_string(flood ? x.flood_lines : kMenuFloodLines) + " in " +
      std::to_string(flood ? x.flood_seconds : kMenuFloodSeconds) + " s for " +
      std::to_string(flood ? x.flood_cooldown : kMenuFloodCooldown) + " s)";
}

}  // namespace zorv
