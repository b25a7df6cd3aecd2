#pragma once

#include <QApplication>
#include <QByteArray>

namespace zorv::gui {

// The one application of the test program, made by the first test that needs it and kept
// to the end of the process: on Qt's off-screen platform, or on the one ZORV_TEST_PLATFORM
// names ("xcb" in a real X server).
inline void EnsureTestApplication() {
  if (QApplication::instance() != nullptr) return;
  const QByteArray platform = qgetenv("ZORV_TEST_PLATFORM");
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
  static int argc = 1;
  static char name[] = "zorv_gui_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Whether the tests draw in a real X server.
inline bool OnRealScreen() { return QGuiApplication::platformName() == "xcb"; }

}  // namespace zorv::gui
