#include "gui/qt_text.h"

#include "platform/text.h"

namespace zorv::gui {

QString ToQString(std::string_view cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString ToQStringLines(std::string_view cp1252) {
  std::string lines;
  lines.reserve(cp1252.size());
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    const char c = cp1252[i];
    if (c == '\r') {
      lines += '\n';
      if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n') ++i;
    } else {
      lines += c;
    }
  }
  return ToQString(lines);
}

std::string FromQStringLines(const QString& text) {
  const std::string flat = FromQString(text);
  std::string lines;
  lines.reserve(flat.size());
  for (const char c : flat) {
    if (c == '\n') {
      lines += "\r\n";
    } else {
      lines += c;
    }
  }
  return lines;
}

}  // namespace zorv::gui
