#pragma once

#include "platform/settings.h"

namespace zorv::gui {

// The event loop's idle handler in a Qt program: processes the Qt events that are
// pending, or, when there are none, blocks until one arrives or `max_wait` has passed.
// Needs a QApplication.
void ProcessQtEvents(Duration max_wait);

}  // namespace zorv::gui
