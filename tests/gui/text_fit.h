#pragma once

#include <climits>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace zorv::gui {

// The visible labels under `root` whose text does not fit inside them in their own font
// (wrapped as they wrap), each as "name: text (needs WxH, has WxH; one line is W)".
inline std::vector<std::string> CutLabels(const QWidget& root) {
  std::vector<std::string> cut;
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&root) || label->text().isEmpty()) continue;
    const QRect room = label->contentsRect();
    const int flags = static_cast<int>(label->alignment()) |
                      (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), flags,
                                           label->text());
    if (needed.width() <= room.width() && needed.height() <= room.height()) continue;
    const QString name = label->objectName().isEmpty() ? QString("label") : label->objectName();
    const int line = QFontMetrics(label->font()).horizontalAdvance(label->text());
    cut.push_back(QString("%1: \"%2\" (needs %3x%4, has %5x%6; one line is %7)")
                      .arg(name, label->text())
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(room.width())
                      .arg(room.height())
                      .arg(line)
                      .toStdString());
  }
  return cut;
}

}  // namespace zorv::gui
