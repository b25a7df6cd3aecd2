#pragma once

#include <ostream>
#include <string>

namespace zorv {

// Makes the folder of the robot's working files when it is missing: a user naming a new
// one expects it made. On failure tells `err` ("zorv: cannot make the data directory DIR:
// why") and returns false.
bool MakeDataDir(const std::string& dir, std::ostream& err);

}  // namespace zorv
