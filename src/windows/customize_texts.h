#pragma once

namespace zorv {

class Robot;

// Wires the customize window: the decoration choices, "X", and dragging by the title or
// the background.
void WireCustomizeWindow(Robot& robot);
// "X": applies the disclaimer, closing words and decoration to the main window, restores
// the main window and unloads the customize window.
void ApplyCustomTexts(Robot& robot);

}  // namespace zorv
