#include "gui/qt_front_end.h"

#include <memory>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>

#include "gui/form_window.h"
#include "gui/input_block.h"
#include "gui/menu_builder.h"
#include "gui/qt_text.h"
#include "gui/twips.h"

namespace zorv::gui {
namespace {

constexpr int kRefreshMs = 30;
// A person's menu or box has no time limit: the wait is renewed until it is answered.
constexpr Duration kPersonWaitSlice = std::chrono::minutes(1);

// 640 x 480 pixels when there is no screen to ask.
constexpr int kFallbackScreenWidth = 640;
constexpr int kFallbackScreenHeight = 480;

QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {kFallbackScreenWidth, kFallbackScreenHeight};
  return screen->geometry().size();
}

}  // namespace

QtFrontEnd::QtFrontEnd() {
  QObject::connect(&refresh_timer_, &QTimer::timeout, [this] { Refresh(); });
  refresh_timer_.start(kRefreshMs);
  scripted_menu_timer_.setSingleShot(true);
  QObject::connect(&scripted_menu_timer_, &QTimer::timeout, [this] { CloseScriptedMenu(); });
}

QtFrontEnd::~QtFrontEnd() {
  CloseScriptedMenu();
  for (const QPointer<QMessageBox>& box : scripted_boxes_) delete box.data();
  RemoveForms();
}

void QtFrontEnd::BeginScriptedAction() {
  CloseScriptedMenu();
  ++scripted_depth_;
}

void QtFrontEnd::EndScriptedAction() {
  if (scripted_depth_ > 0) --scripted_depth_;
}

void QtFrontEnd::AddForm(Form& form) {
  if (Find(form) != nullptr) return;
  windows_.push_back(std::make_unique<FormWindow>(form));
}

void QtFrontEnd::RemoveForms() {
  CloseScriptedMenu();
  refresh_timer_.stop();
  windows_.clear();
}

void QtFrontEnd::Refresh() {
  for (const auto& window : windows_) window->Sync();
}

FormWindow* QtFrontEnd::Find(const Form& form) const {
  for (const auto& window : windows_) {
    if (&window->form() == &form) return window.get();
  }
  return nullptr;
}

QWidget* QtFrontEnd::WindowOf(const Form& form) const { return Find(form); }

QWidget* QtFrontEnd::ControlWidget(const Form& form, const std::string& control_name) const {
  FormWindow* window = Find(form);
  return window != nullptr ? window->ControlWidget(control_name) : nullptr;
}

void QtFrontEnd::SetTopmost(Form& form) {
  form.visible = true;
  form.topmost = true;
  if (FormWindow* window = Find(form)) {
    window->Sync();
    window->raise();
  }
}

void QtFrontEnd::MoveForm(Form& form, int left, int top) {
  form.left = left;
  form.top = top;
  if (FormWindow* window = Find(form)) window->Sync();
}

int QtFrontEnd::ScreenWidth() const { return PixelsToTwips(ScreenSize().width()); }

int QtFrontEnd::ScreenHeight() const { return PixelsToTwips(ScreenSize().height()); }

void QtFrontEnd::FocusForm(Form& form) {
  FormWindow* window = Find(form);
  if (window == nullptr) return;
  window->Sync();
  window->raise();
  window->activateWindow();
}

void QtFrontEnd::PlaySound(std::string_view file) {
  if (on_sound) on_sound(std::string(file));
  QApplication::beep();
}

void QtFrontEnd::ShowMessageBox(std::string_view title, std::string_view text,
                                MessageBoxIcon icon) {
  if (on_message_box) on_message_box(title, text, icon);
  const QMessageBox::Icon qicon =
      icon == MessageBoxIcon::kStop ? QMessageBox::Critical : QMessageBox::Information;
  if (scripted_depth_ > 0) {
    ShowScriptedMessageBox(qicon, ToQString(title), ToQString(text));
    return;
  }
  ShowPersonMessageBox(qicon, ToQString(title), ToQString(text));
}

void QtFrontEnd::WaitForPerson(const std::function<bool()>& answered) {
  if (loop_ == nullptr) {
    while (!answered()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return;
  }
  while (!answered() && loop_->Wait(answered, kPersonWaitSlice) == WaitResult::kGaveUp) {
  }
}

bool QtFrontEnd::IsRobotWindow(const QWidget& window) const {
  for (const auto& form_window : windows_) {
    if (form_window.get() == &window) return true;
  }
  return false;
}

void QtFrontEnd::ShowPersonMessageBox(QMessageBox::Icon icon, const QString& title,
                                      const QString& text) {
  QPointer<QMessageBox> box = new QMessageBox(icon, title, text, QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->setModal(false);
  auto answered = std::make_shared<bool>(false);
  QObject::connect(box, &QDialog::finished, box, [answered] { *answered = true; });
  const InputBlock robot_windows_blocked(
      [this](const QWidget& window) { return IsRobotWindow(window); });
  box->show();
  WaitForPerson([&] { return *answered || box.isNull(); });
  // Still up when the loop quits.
  if (!box.isNull()) box->close();
}

void QtFrontEnd::Note(std::string_view text) {
  if (on_note) on_note(std::string(text));
}

void QtFrontEnd::ShowScriptedMessageBox(QMessageBox::Icon icon, const QString& title,
                                        const QString& text) {
  std::erase_if(scripted_boxes_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
  auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  box->setModal(false);
  box->show();
  QTimer::singleShot(box_timeout_, box, [box] { box->close(); });
  scripted_boxes_.emplace_back(box);
}

void QtFrontEnd::ShowScriptedMenu(Form& owner, MenuItem& menu) {
  CloseScriptedMenu();
  FormWindow* window = Find(owner);
  auto* qmenu = new QMenu(window);
  qmenu->setAttribute(Qt::WA_DeleteOnClose);
  scripted_actions_ = BuildMenu(menu, *qmenu);
  QObject::connect(qmenu, &QMenu::triggered, qmenu, [this](QAction* action) {
    const auto it = scripted_actions_.find(action);
    if (it == scripted_actions_.end()) return;
    MenuItem* item = it->second;
    CloseScriptedMenu();
    item->Click();
  });
  scripted_menu_ = qmenu;
  // Under the window: a scripted press has no mouse position of its own.
  const QPoint at = window != nullptr ? window->mapToGlobal(QPoint(window->width() / 2,
                                                                   window->height()))
                                      : QCursor::pos();
  qmenu->popup(at);
  scripted_menu_timer_.start(menu_timeout_);
}

void QtFrontEnd::CloseScriptedMenu() {
  scripted_menu_timer_.stop();
  scripted_actions_.clear();
  if (QMenu* menu = scripted_menu_.data()) {
    scripted_menu_.clear();
    // Not deleted at once: the close may come from inside one of its own signals.
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->close();
    menu->deleteLater();
  }
}

void QtFrontEnd::PopupMenu(Form& owner, MenuItem& menu) {
  if (scripted_depth_ > 0) {
    ShowScriptedMenu(owner, menu);
    return;
  }
  PopupPersonMenu(owner, menu);
}

void QtFrontEnd::PopupPersonMenu(Form& owner, MenuItem& menu) {
  QPointer<QMenu> qmenu = new QMenu(Find(owner));
  qmenu->setAttribute(Qt::WA_DeleteOnClose);
  // Compared as keys only: the actions go with the menu.
  const std::map<const QAction*, MenuItem*> actions = BuildMenu(menu, *qmenu);
  auto picked = std::make_shared<const QAction*>(nullptr);
  auto closed = std::make_shared<bool>(false);
  QObject::connect(qmenu, &QMenu::triggered, qmenu,
                   [picked](QAction* action) { *picked = action; });
  // A pick hides the menu and then triggers its action, both inside the one release.
  QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, [closed] { *closed = true; });
  qmenu->popup(QCursor::pos());
  WaitForPerson([&] { return *closed || qmenu.isNull(); });
  if (!qmenu.isNull()) qmenu->close();
  const auto it = actions.find(*picked);
  if (it != actions.end()) it->second->Click();
}

void QtFrontEnd::BeginDrag(Form& form) {
  if (FormWindow* window = Find(form)) window->BeginDrag();
}

}  // namespace zorv::gui
