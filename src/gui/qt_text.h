#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace zorv::gui {

// The robot's texts are code-page 1252 bytes; Qt's are Unicode. These convert at the
// widgets' edge.
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

// Multi-line boxes: the robot's lines end in CR LF, the editor's in "\n". A lone CR or LF
// of the robot's is a line end too; the editor's line ends come back as CR LF.
QString ToQStringLines(std::string_view cp1252);
std::string FromQStringLines(const QString& text);

}  // namespace zorv::gui
