#pragma once

#include <string>

namespace zorv {

class Robot;

// The main window's queue displays and the status window's counters.
void RefreshWaitingLabel(Robot& robot);      // Label9 = count of List3 + " Waiting"
void RefreshCompletedLabel(Robot& robot);    // Label10 = count of List1 + " Completed"
void RefreshListWaitingLabel(Robot& robot);  // Label16 = count of List4 + " Waiting For List"
// Form3's three counters from List3, List4 and List15.
void RefreshStatusCounters(Robot& robot);

// The operator's edits: a single click on List4 drops the clicked entry; a double-click on
// List6 bans the chosen member, on List7 lifts the ban (each with its room line).
void DropClickedListEntry(Robot& robot);
void BanSelectedMember(Robot& robot);
void UnbanSelectedMember(Robot& robot);

// Timer3: closes the client's member-profile window and updates the status clock.
void HousekeepingTick(Robot& robot);
// "H:MM am/pm" for a time of day (hour 0 to 23).
std::string FormatClock(int hour, int minute);

}  // namespace zorv
