#pragma once

#include <string>

namespace zorv {

struct Engine;

// The main window's queue displays and the status window's counters.
void RefreshWaitingLabel(Engine& engine);      // Label9 = count of List3 + " Waiting"
void RefreshCompletedLabel(Engine& engine);    // Label10 = count of List1 + " Completed"
void RefreshListWaitingLabel(Engine& engine);  // Label16 = count of List4 + " Waiting For List"
// Form3's counters: Label5 from List3, Label6 from List4, Label7 from List15; one of them,
// or all three.
enum class StatusCounter { kSendQueue, kListQueue, kServed };
void RefreshStatusCounter(Engine& engine, StatusCounter counter);
void RefreshStatusCounters(Engine& engine);

// The operator's edits: a single click on List4 drops the clicked entry; a double-click on
// List6 bans the chosen member, on List7 lifts the ban (each with its room line).
void DropClickedListEntry(Engine& engine);
void BanSelectedMember(Engine& engine);
void UnbanSelectedMember(Engine& engine);

// Timer3: closes the client's member-profile window and updates the status clock.
void HousekeepingTick(Engine& engine);
// "H:MM am/pm" for a time of day (hour 0 to 23).
std::string FormatClock(int hour, int minute);

}  // namespace zorv
