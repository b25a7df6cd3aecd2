#pragma once

#include <QApplication>
#include <QByteArray>

namespace zorv::gui {

// The one application of the test program, on the off-screen platform; made by the first
// test that needs it and kept to the end of the process.
inline void EnsureTestApplication() {
  if (QApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  static int argc = 1;
  static char name[] = "zorv_gui_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace zorv::gui
