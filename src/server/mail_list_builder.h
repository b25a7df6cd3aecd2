#pragma once

namespace zorv {

class Robot;

// Get Mail: reads the chosen mailbox into List2 and the file zorv.tmp.
void BuildMailList(Robot& robot);

}  // namespace zorv
