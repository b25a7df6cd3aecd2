#include "gui/client_screen.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "gui/pane_view.h"
#include "gui/qt_text.h"

namespace zorv::gui {
namespace {

constexpr int kRefreshMs = 250;
// Room left at the bottom of the frame for minimised windows.
constexpr int kMinimizedStrip = 34;

QString Title(const ClientPane& pane) {
  return pane.text.empty() ? QString::fromStdString(pane.class_name) : ToQString(pane.text);
}

}  // namespace

ClientScreen::ClientScreen(sim::SimWorld& world) : world_(world), area_(new QMdiArea(this)) {
  setObjectName("ClientScreen");
  area_->setBackground(QColor(0x00, 0x60, 0x80));
  setCentralWidget(area_);
  resize(760, 600);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Refresh(); });
  timer_.start(kRefreshMs);
  Refresh();
}

ClientScreen::~ClientScreen() {
  timer_.stop();
  for (auto& [hwnd, shown] : windows_) {
    area_->removeSubWindow(shown.window);
    delete shown.window;
  }
}

QMdiSubWindow* ClientScreen::WindowOf(Hwnd hwnd) const {
  const auto it = windows_.find(hwnd);
  return it != windows_.end() ? it->second.window : nullptr;
}

void ClientScreen::Refresh() {
  ClientSnapshot snapshot = TakeClientSnapshot(world_.window_system(), world_.client());
  if (shown_once_ && snapshot == shown_) return;
  const bool menus_changed = !shown_once_ || snapshot.menu_titles != shown_.menu_titles;
  const bool windows_changed = !shown_once_ || snapshot.documents.size() != shown_.documents.size() ||
                               snapshot.dialogs.size() != shown_.dialogs.size();
  shown_ = std::move(snapshot);
  shown_once_ = true;

  setWindowTitle(shown_.running ? ToQString(shown_.frame_caption) + " - the robot's chat client"
                                : QString("The chat client is not running"));
  if (menus_changed) SyncMenuBar();

  bool rearrange = windows_changed;
  std::set<Hwnd> seen;
  const auto sync = [&](const ClientPane& pane, bool dialog) {
    seen.insert(pane.hwnd);
    rearrange |= SyncPane(pane, dialog);
  };
  for (const ClientPane& pane : shown_.documents) sync(pane, false);
  for (const ClientPane& pane : shown_.dialogs) sync(pane, true);
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (seen.count(it->first) != 0) {
      ++it;
      continue;
    }
    area_->removeSubWindow(it->second.window);
    delete it->second.window;
    it = windows_.erase(it);
    rearrange = true;
  }
  if (rearrange) Arrange();
}

void ClientScreen::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Arrange();
}

void ClientScreen::SyncMenuBar() {
  menuBar()->clear();
  for (const std::string& title : shown_.menu_titles) {
    // Shown, not working: the menus are the client's.
    menuBar()->addMenu(ToQString(title))->setEnabled(false);
  }
}

bool ClientScreen::SyncPane(const ClientPane& pane, bool dialog) {
  auto it = windows_.find(pane.hwnd);
  bool made = false;
  if (it != windows_.end() && !it->second.view->Fits(pane)) {
    area_->removeSubWindow(it->second.window);
    delete it->second.window;
    windows_.erase(it);
    it = windows_.end();
  }
  if (it == windows_.end()) {
    Shown shown;
    shown.view = std::make_unique<PaneView>(pane);
    shown.window = area_->addSubWindow(shown.view->widget(), Qt::SubWindow |
                                                                 Qt::CustomizeWindowHint |
                                                                 Qt::WindowTitleHint);
    shown.window->setObjectName(dialog ? "dialog" : "document");
    it = windows_.emplace(pane.hwnd, std::move(shown)).first;
    made = true;
  } else {
    it->second.view->Update(pane);
  }
  QMdiSubWindow* window = it->second.window;
  if (window->windowTitle() != Title(pane)) window->setWindowTitle(Title(pane));
  const bool was_minimized = window->isMinimized();
  if (!pane.visible) {
    window->hide();
  } else if (pane.state == sim::ShowState::kMinimized) {
    if (!was_minimized || !window->isVisible()) window->showMinimized();
  } else if (was_minimized || !window->isVisible()) {
    window->showNormal();
  }
  return made || was_minimized != window->isMinimized();
}

void ClientScreen::Arrange() {
  const QRect space = area_->viewport()->rect();
  std::vector<QMdiSubWindow*> tiled;
  bool any_minimized = false;
  for (const ClientPane& pane : shown_.documents) {
    QMdiSubWindow* window = WindowOf(pane.hwnd);
    if (window == nullptr || !pane.visible) continue;
    if (pane.state == sim::ShowState::kMinimized) {
      any_minimized = true;
    } else {
      tiled.push_back(window);
    }
  }
  if (!tiled.empty()) {
    const int n = static_cast<int>(tiled.size());
    const int columns = n == 1 ? 1 : (n <= 4 ? 2 : 3);
    const int rows = (n + columns - 1) / columns;
    const int height = space.height() - (any_minimized ? kMinimizedStrip : 0);
    const int cell_w = space.width() / columns;
    const int cell_h = std::max(height / rows, 80);
    for (int i = 0; i < n; ++i) {
      tiled[i]->setGeometry(QRect((i % columns) * cell_w, (i / columns) * cell_h, cell_w, cell_h));
    }
  }
  // Message boxes and dialogs in the middle, above everything.
  int offset = 0;
  for (const ClientPane& pane : shown_.dialogs) {
    QMdiSubWindow* window = WindowOf(pane.hwnd);
    if (window == nullptr) continue;
    const QSize size = window->sizeHint().expandedTo(QSize(260, 110)).boundedTo(space.size());
    window->setGeometry(QRect(space.center() - QPoint(size.width() / 2, size.height() / 2) +
                                  QPoint(offset, offset),
                              size));
    window->raise();
    offset += 24;
  }
}

}  // namespace zorv::gui
