#include "gui/skin.h"

#include <array>
#include <utility>

#include <QFontInfo>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QStringList>

namespace zorv::gui {
namespace {

// Pictures up to this size (in pixels) are buttons.
constexpr int kButtonSize = 30;

const QColor kLabelText(0xff, 0xff, 0xff);
const QColor kDisabledText(0x90, 0x90, 0xa0);

// Light on the top and left edges, shadow on the bottom and right, `depth` pixels wide.
void PaintBevel(QPainter& painter, const QRect& rect, const QColor& light, const QColor& dark,
                int depth) {
  for (int i = 0; i < depth; ++i) {
    const QRect r = rect.adjusted(i, i, -i, -i);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
}

void PaintButton(QPainter& painter, const QRect& rect, bool lit) {
  QLinearGradient fill(rect.topLeft(), rect.bottomRight());
  if (lit) {
    fill.setColorAt(0, QColor(0xb8, 0xe4, 0xff));
    fill.setColorAt(1, QColor(0x30, 0x80, 0xe0));
  } else {
    fill.setColorAt(0, QColor(0x5a, 0x66, 0x98));
    fill.setColorAt(1, QColor(0x22, 0x28, 0x4a));
  }
  painter.fillRect(rect, fill);
  if (lit) {
    PaintBevel(painter, rect, QColor(0xf0, 0xfa, 0xff), QColor(0x18, 0x40, 0x80), 2);
  } else {
    PaintBevel(painter, rect, QColor(0xa0, 0xaa, 0xd0), QColor(0x0c, 0x0e, 0x20), 2);
  }
  // A jewel in the middle.
  const QRectF jewel = QRectF(rect).adjusted(rect.width() * 0.3, rect.height() * 0.3,
                                             -rect.width() * 0.3, -rect.height() * 0.3);
  QRadialGradient shine(jewel.center() - QPointF(1, 1), jewel.width() / 1.5);
  shine.setColorAt(0, lit ? QColor(0xff, 0xff, 0xe0) : QColor(0xb0, 0xb8, 0xd8));
  shine.setColorAt(1, lit ? QColor(0xff, 0xc0, 0x30) : QColor(0x38, 0x40, 0x68));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shine);
  painter.drawEllipse(jewel);
}

}  // namespace

Art ArtFor(const QString& artwork, QSize size, bool hidden_at_start) {
  if (artwork == "banner") return Art::kBanner;
  if (artwork == "body") return Art::kBody;
  if (artwork == "button") return Art::kButton;
  if (artwork == "button-lit") return Art::kButtonLit;
  if (size.width() <= kButtonSize && size.height() <= kButtonSize) {
    return hidden_at_start ? Art::kButtonLit : Art::kButton;
  }
  return Art::kBody;
}

QFont LabelFont() {
  // Faces with the metrics the windows were laid out for, then any serif face, narrowed
  // to about their width so that the captions still fit their labels.
  static const QStringList kTimesLike = {"Times New Roman", "Liberation Serif", "Tinos",
                                         "Nimbus Roman", "TeX Gyre Termes"};
  QFont font;
  font.setFamilies(kTimesLike);
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(9.75);
  if (!kTimesLike.contains(QFontInfo(font).family(), Qt::CaseInsensitive)) {
    font.setFamilies({});
    font.setFamily("serif");
    font.setStretch(70);
  }
  return font;
}

QFont ListFont() {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                    "DejaVu Sans Condensed", "sans-serif"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

QPalette LabelPalette() {
  QPalette palette;
  palette.setColor(QPalette::WindowText, kLabelText);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
  return palette;
}

QPalette ListPalette() {
  QPalette palette;
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
  palette.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
  return palette;
}

QPalette TextBoxPalette(std::string_view form_name, std::string_view control_name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kDarkBoxes = {{
      {"Bust", "Text1"}, {"Heeh", "Text2"}, {"Heeh", "Text3"}}};
  QPalette palette = ListPalette();
  for (const auto& [form, control] : kDarkBoxes) {
    if (form == form_name && control == control_name) {
      palette.setColor(QPalette::Base, QColor::fromRgb(kDarkBlueBox));
      palette.setColor(QPalette::Text, Qt::white);
    }
  }
  return palette;
}

void PaintFormBackground(QPainter& painter, const QRect& rect) {
  QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
  fill.setColorAt(0, QColor(0x2e, 0x30, 0x5c));
  fill.setColorAt(1, QColor(0x08, 0x08, 0x14));
  painter.fillRect(rect, fill);
  painter.setPen(QColor(0x70, 0x78, 0xb0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void PaintArt(QPainter& painter, const QRect& rect, Art art) {
  switch (art) {
    case Art::kBanner: {
      QLinearGradient fill(rect.topLeft(), rect.topRight());
      fill.setColorAt(0, QColor(0x40, 0x18, 0x70));
      fill.setColorAt(0.55, QColor(0x16, 0x30, 0x8c));
      fill.setColorAt(1, QColor(0x08, 0x5c, 0x88));
      painter.fillRect(rect, fill);
      QLinearGradient gloss(rect.topLeft(), rect.bottomLeft());
      gloss.setColorAt(0, QColor(255, 255, 255, 70));
      gloss.setColorAt(0.5, QColor(255, 255, 255, 10));
      gloss.setColorAt(1, QColor(0, 0, 0, 60));
      painter.fillRect(rect, gloss);
      painter.setPen(QColor(0x9c, 0xc0, 0xff));
      painter.drawLine(rect.bottomLeft(), rect.bottomRight());
      return;
    }
    case Art::kBody: {
      QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
      fill.setColorAt(0, QColor(0x20, 0x22, 0x44));
      fill.setColorAt(1, QColor(0x0a, 0x0b, 0x1a));
      painter.fillRect(rect, fill);
      PaintBevel(painter, rect, QColor(0x06, 0x06, 0x10), QColor(0x50, 0x56, 0x8c), 1);
      return;
    }
    case Art::kButton:
      PaintButton(painter, rect, false);
      return;
    case Art::kButtonLit:
      PaintButton(painter, rect, true);
      return;
  }
}

void PaintPanel(QPainter& painter, const QRect& rect, const QString& caption, bool enabled) {
  QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
  fill.setColorAt(0, QColor(0x3c, 0x40, 0x6c));
  fill.setColorAt(1, QColor(0x1e, 0x20, 0x3c));
  painter.fillRect(rect, fill);
  PaintBevel(painter, rect, QColor(0x90, 0x98, 0xc8), QColor(0x08, 0x08, 0x14), 2);
  if (caption.isEmpty()) return;
  painter.setFont(LabelFont());
  painter.setPen(enabled ? kLabelText : kDisabledText);
  painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

}  // namespace zorv::gui
