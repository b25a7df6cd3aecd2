#pragma once

#include <cmath>

#include <QRect>

#include "forms/control.h"

namespace zorv::gui {

// The robot's windows are laid out in twips; the screen has 15 of them to a pixel.
inline constexpr int kTwipsPerPixel = 15;

// The nearest pixel (halves away from zero).
inline int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Where a control lies on its window, in pixels.
inline QRect PixelRect(const Control& control) {
  return {TwipsToPixels(control.left), TwipsToPixels(control.top),
          TwipsToPixels(control.width), TwipsToPixels(control.height)};
}

}  // namespace zorv::gui
