#include "gui/pane_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "sim/client/client_window.h"

namespace zorv::gui {
namespace {

enum Kind { kLabel, kLine, kText, kList, kButton, kIcon, kCheck, kOther };

// An edit box with more than this many characters, or with a line break, shows as a page.
constexpr std::size_t kLongLine = 60;
constexpr int kIconSize = 22;
// Icons with their captions in a row: more would not fit a tiled window's width whole.
constexpr int kTilesPerRow = 2;

QString Shown(const std::string& text) {
  QString lines = ToQStringLines(text);
  while (lines.startsWith('\n')) lines.remove(0, 1);
  return lines;
}

QString ListItem(const std::string& item) {
  QString text = ToQString(item);
  text.replace('\t', "    ");
  return text;
}

QPixmap IconPixmap() {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(QColor(0x1c, 0x4a, 0x9c));
  QPainter painter(&pixmap);
  painter.setPen(QColor(0xd8, 0xe4, 0xff));
  painter.drawLine(0, 0, kIconSize - 1, 0);
  painter.drawLine(0, 0, 0, kIconSize - 1);
  painter.setPen(QColor(0x08, 0x14, 0x30));
  painter.drawLine(kIconSize - 1, 0, kIconSize - 1, kIconSize - 1);
  painter.drawLine(0, kIconSize - 1, kIconSize - 1, kIconSize - 1);
  painter.setBrush(QColor(0xff, 0xc8, 0x30));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRect(6, 6, kIconSize - 12, kIconSize - 12));
  return pixmap;
}

QWidget* MakeWidget(int kind, QWidget* parent) {
  switch (kind) {
    case kLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case kLine: {
      auto* line = new QLineEdit(parent);
      line->setReadOnly(true);
      line->setFocusPolicy(Qt::NoFocus);
      return line;
    }
    case kText: {
      auto* text = new QPlainTextEdit(parent);
      text->setReadOnly(true);
      text->setFocusPolicy(Qt::NoFocus);
      text->setTabStopDistance(70);
      return text;
    }
    case kList: {
      auto* list = new QListWidget(parent);
      list->setFocusPolicy(Qt::NoFocus);
      list->setSelectionMode(QAbstractItemView::NoSelection);
      return list;
    }
    case kButton: {
      auto* button = new QPushButton(parent);
      button->setFocusPolicy(Qt::NoFocus);
      return button;
    }
    case kIcon: {
      auto* icon = new QLabel(parent);
      icon->setPixmap(IconPixmap());
      icon->setFixedSize(kIconSize, kIconSize);
      return icon;
    }
    case kCheck: {
      auto* check = new QCheckBox(parent);
      check->setFocusPolicy(Qt::NoFocus);
      check->setAttribute(Qt::WA_TransparentForMouseEvents);
      return check;
    }
    default: {
      auto* other = new QLabel(parent);
      other->setTextFormat(Qt::PlainText);
      other->setEnabled(false);
      return other;
    }
  }
}

bool Pairs(int label, int other) { return label == kLabel && other != kLabel; }

}  // namespace

int PartKind(const ClientPane& control) {
  const std::string& c = control.class_name;
  if (c == sim::kStaticClass) return kLabel;
  if (c == sim::kEditClass) {
    const bool page = control.text.size() > kLongLine ||
                      control.text.find_first_of("\r\n") != std::string::npos;
    return page ? kText : kLine;
  }
  if (c == sim::kViewClass || c == sim::kRichTextClass) return kText;
  if (c == sim::kListClass || c == sim::kTreeClass) return kList;
  if (c == sim::kButtonClass) return kButton;
  if (c == sim::kIconClass) return kIcon;
  if (c == "Button") return kCheck;
  return kOther;
}

PaneView::PaneView(const ClientPane& pane) : widget_(new QWidget) { Build(pane); }

void PaneView::Build(const ClientPane& pane) {
  auto* layout = new QVBoxLayout(widget_);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  const std::vector<ClientPane>& children = pane.children;
  std::vector<int> kinds;
  for (const ClientPane& child : children) kinds.push_back(PartKind(child));

  QHBoxLayout* tiles = nullptr;    // icons with their labels, side by side
  int tiles_in_row = 0;
  QHBoxLayout* buttons = nullptr;  // buttons in a row
  const auto add = [&](std::size_t i, QWidget* widget) {
    parts_.push_back({children[i].hwnd, kinds[i], widget});
    Show(parts_.back(), children[i]);
  };
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int kind = kinds[i];
    const bool has_next = i + 1 < children.size();
    const int next = has_next ? kinds[i + 1] : kOther;
    if (kind != kButton) buttons = nullptr;
    const bool icon_tile = has_next && ((kind == kLabel && next == kIcon) ||
                                        (kind == kIcon && next == kLabel));
    if (!icon_tile && !(kind == kIcon)) tiles = nullptr;
    if (icon_tile || kind == kIcon) {
      if (tiles == nullptr || tiles_in_row == kTilesPerRow) {
        tiles = new QHBoxLayout();
        tiles->setSpacing(12);
        layout->addLayout(tiles);
        tiles->addStretch(1);
        tiles_in_row = 0;
      }
      ++tiles_in_row;
      // The icon above its caption, which wraps between words: a tile is as narrow as its
      // longest word.
      auto* tile = new QVBoxLayout();
      tile->setSpacing(2);
      tiles->insertLayout(tiles->count() - 1, tile);
      const std::size_t last = icon_tile ? i + 1 : i;
      for (std::size_t j = i; j <= last; ++j) {
        QWidget* widget = MakeWidget(kinds[j], widget_);
        if (kinds[j] == kIcon) {
          tile->insertWidget(0, widget, 0, Qt::AlignHCenter);
        } else {
          if (auto* caption = qobject_cast<QLabel*>(widget)) {
            caption->setWordWrap(true);
            caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
          }
          tile->addWidget(widget, 0, Qt::AlignHCenter);
        }
        add(j, widget);
      }
      i = last;
      continue;
    }
    if (kind == kButton) {
      if (buttons == nullptr) {
        buttons = new QHBoxLayout();
        layout->addLayout(buttons);
        buttons->addStretch(1);
      }
      QWidget* widget = MakeWidget(kind, widget_);
      buttons->insertWidget(buttons->count() - 1, widget);
      add(i, widget);
      continue;
    }
    if (has_next && (Pairs(kind, next) || (kind == kText && next == kList))) {
      // A field with its label, or a room's transcript with its member list.
      auto* row = new QHBoxLayout();
      layout->addLayout(row, kind == kText || next == kText || next == kList ? 1 : 0);
      QWidget* first = MakeWidget(kind, widget_);
      QWidget* second = MakeWidget(next, widget_);
      row->addWidget(first, kind == kText ? 3 : 0);
      row->addWidget(second, kind == kText ? 1 : 1);
      add(i, first);
      add(i + 1, second);
      ++i;
      continue;
    }
    QWidget* widget = MakeWidget(kind, widget_);
    layout->addWidget(widget, kind == kText || kind == kList ? 1 : 0);
    add(i, widget);
  }
  if (children.empty()) layout->addStretch(1);
}

bool PaneView::Fits(const ClientPane& pane) const {
  if (pane.children.size() != parts_.size()) return false;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].hwnd != pane.children[i].hwnd || parts_[i].kind != PartKind(pane.children[i])) {
      return false;
    }
  }
  return true;
}

void PaneView::Update(const ClientPane& pane) {
  for (std::size_t i = 0; i < parts_.size(); ++i) Show(parts_[i], pane.children[i]);
}

void PaneView::Show(const Part& part, const ClientPane& child) {
  QWidget* widget = part.widget;
  widget->setVisible(child.visible);
  switch (part.kind) {
    case kLabel: {
      auto* label = static_cast<QLabel*>(widget);
      const QString text = Shown(child.text);
      if (label->text() != text) label->setText(text);
      return;
    }
    case kLine: {
      auto* line = static_cast<QLineEdit*>(widget);
      const QString text = ToQString(child.text);
      if (line->text() != text) line->setText(text);
      return;
    }
    case kText: {
      auto* text = static_cast<QPlainTextEdit*>(widget);
      const QString shown = Shown(child.text);
      if (text->toPlainText() == shown) return;
      text->setPlainText(shown);
      text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
      return;
    }
    case kList: {
      auto* list = static_cast<QListWidget*>(widget);
      QStringList items;
      for (const std::string& item : child.items) items.push_back(ListItem(item));
      QStringList now;
      for (int i = 0; i < list->count(); ++i) now.push_back(list->item(i)->text());
      if (now == items) return;
      list->clear();
      list->addItems(items);
      return;
    }
    case kButton:
      static_cast<QPushButton*>(widget)->setText(ToQString(child.text));
      return;
    case kCheck: {
      auto* check = static_cast<QCheckBox*>(widget);
      check->setText(ToQString(child.text));
      check->setChecked(child.checked);
      return;
    }
    case kIcon:
      return;
    default:
      static_cast<QLabel*>(widget)->setText(ToQString(child.class_name + " " + child.text));
      return;
  }
}

}  // namespace zorv::gui
