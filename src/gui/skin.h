#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

#include <string_view>

namespace zorv::gui {

// The generated artwork of the robot's windows: a dark gradient background, a banner and
// a body picture, small bevelled button squares (the highlighted one brighter) and
// bevelled panels. Only each picture's role matters; these stand in for the bitmaps.
enum class Art {
  kBanner,     // the strip across the top of a window
  kBody,       // a background behind other controls
  kButton,     // a button's picture at rest
  kButtonLit,  // the same button under the mouse
};

// The role of a picture from its artwork name ("banner", "body", "button", "button-lit").
// A picture without one is a button when it is button-sized (lit when it starts hidden)
// and a body otherwise.
Art ArtFor(const QString& artwork, QSize size, bool hidden_at_start);

// Labels: white, Times-like, 9.75 pt. Lists and text boxes: a sans face, 8 pt.
QFont LabelFont();
QFont ListFont();
QPalette LabelPalette();
QPalette ListPalette();
// A text box's colours: black on white, but white on dark blue (red 0, green 0, blue 64) for
// the boxes the windows draw so (the room buster's room name, the customize window's
// decoration and closing words).
QPalette TextBoxPalette(std::string_view form_name, std::string_view control_name);
inline constexpr QRgb kDarkBlueBox = 0xff000040;

void PaintFormBackground(QPainter& painter, const QRect& rect);
void PaintArt(QPainter& painter, const QRect& rect, Art art);
// A raised bevelled panel with its caption centred.
void PaintPanel(QPainter& painter, const QRect& rect, const QString& caption, bool enabled);

}  // namespace zorv::gui
