#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/client/client_context.h"
#include "sim/controls/button.h"
#include "sim/controls/check_box.h"
#include "sim/controls/list_box.h"
#include "sim/controls/text_window.h"

namespace zorv::sim {

// Window classes of the client.
inline constexpr std::string_view kStaticClass = "STATIC";
inline constexpr std::string_view kEditClass = "_AOL_Edit";
inline constexpr std::string_view kViewClass = "_AOL_View";
inline constexpr std::string_view kButtonClass = "_AOL_Button";
inline constexpr std::string_view kIconClass = "_AOL_Icon";  // an icon button under its label
inline constexpr std::string_view kRichTextClass = "RICHCNTL";
inline constexpr std::string_view kListClass = "_AOL_Listbox";
inline constexpr std::string_view kTreeClass = "_AOL_TREE";  // the mailbox's list of mails
inline constexpr std::string_view kModalClass = "_AOL_Modal";
inline constexpr std::string_view kChildClass = "AOL Child";  // the client's MDI windows
inline constexpr std::string_view kMessageBoxCaption = "America Online";

// A window of the client with its controls. Made with OpenWindow; it lives in the
// client's registry until the window system destroys it. Its procedure keeps the object
// alive while it runs, so a handler may destroy its own window.
class ClientWindow : public std::enable_shared_from_this<ClientWindow> {
 public:
  explicit ClientWindow(ClientContext& context) : ctx_(context) {}
  ClientWindow(const ClientWindow&) = delete;
  ClientWindow& operator=(const ClientWindow&) = delete;
  virtual ~ClientWindow() = default;

  // Creates the window and its controls; false when the window system refused it.
  virtual bool Build() = 0;

  Hwnd hwnd() const { return hwnd_; }
  // From Build until the window is destroyed.
  bool is_open() const { return hwnd_ != kNoWindow && !destroyed_; }
  // Destroys the window, busy or not.
  void Destroy();

 protected:
  // Creates this window under `parent` (0: top level).
  bool CreateSelf(std::string_view class_name, std::string caption, Hwnd parent);
  // Children, in the order they are added (which is the window order).
  Hwnd AddPlain(std::string_view class_name, std::string caption);
  std::shared_ptr<TextWindow> AddText(std::string_view class_name, std::string text = {});
  std::shared_ptr<Button> AddButton(std::string_view class_name, std::string caption,
                                    std::function<void()> on_click);
  // A label, then its icon button (the window that follows the label).
  std::shared_ptr<Button> AddLabelledIcon(std::string label, std::function<void()> on_click);
  std::shared_ptr<ListBox> AddList(std::string_view class_name, std::vector<std::string> items);
  std::shared_ptr<CheckBox> AddCheckBox(std::string caption, bool checked);
  // The parent of the client's document windows.
  Hwnd mdi_client() const { return ctx_.shell.mdi_client(); }

  // Runs `fn` after the client's latency if this window is still open then. ReactOnce
  // does nothing while a reaction under the same key is pending for this window.
  void React(std::function<void()> fn,
             std::source_location from = std::source_location::current());
  bool ReactOnce(std::string_view key, std::function<void()> fn,
                 std::source_location from = std::source_location::current());

  // WM_CLOSE: true lets the window be destroyed (the default); false ignores it.
  virtual bool OnClose() { return true; }
  // Every other message; the default is DefWindowProc.
  virtual LResult OnMessage(Msg message, WParam wparam, LParam lparam);
  // WM_DESTROY, after the window has left the registry.
  virtual void OnDestroyed() {}

  ClientContext& ctx_;

 private:
  LResult HandleMessage(Msg message, WParam wparam, LParam lparam);
  std::function<void()> WhileOpen(std::function<void()> fn);

  Hwnd hwnd_ = kNoWindow;
  bool destroyed_ = false;
  std::vector<std::shared_ptr<void>> controls_;
};

// Makes a window of type T, registers it and builds it; null when it could not be made.
template <typename T, typename... Args>
std::shared_ptr<T> OpenWindow(ClientContext& context, Args&&... args) {
  auto window = std::make_shared<T>(context, std::forward<Args>(args)...);
  context.registry.Add(window);
  if (!window->Build()) {
    window->Destroy();
    context.registry.Remove(window.get());
    return nullptr;
  }
  return window;
}

}  // namespace zorv::sim
