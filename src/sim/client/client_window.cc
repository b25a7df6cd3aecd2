#include "sim/client/client_window.h"

namespace zorv::sim {

void ClientWindow::Destroy() {
  if (is_open()) ctx_.host.DestroyWindow(hwnd_);
}

bool ClientWindow::CreateSelf(std::string_view class_name, std::string caption, Hwnd parent) {
  WindowDescription description;
  description.class_name = std::string(class_name);
  description.caption = std::move(caption);
  description.parent = parent;
  description.process = ctx_.process;
  // The client's windows keep their text as the window's caption.
  description.default_text = true;
  description.proc = [weak = weak_from_this(), host = &ctx_.host](Hwnd window, Msg message, WParam wparam,
                                                           LParam lparam) -> LResult {
    const std::shared_ptr<ClientWindow> self = weak.lock();
    // WM_CREATE arrives before hwnd_ is known, and gets the default.
    if (!self || self->hwnd_ != window) {
      return host->DefWindowProc(window, message, wparam, lparam);
    }
    return self->HandleMessage(message, wparam, lparam);
  };
  hwnd_ = ctx_.host.CreateWindow(description);
  return hwnd_ != kNoWindow;
}

LResult ClientWindow::HandleMessage(Msg message, WParam wparam, LParam lparam) {
  switch (message) {
    case kWmClose:
      if (OnClose()) Destroy();
      return 0;
    case kWmDestroy: {
      destroyed_ = true;
      const std::shared_ptr<ClientWindow> keep = shared_from_this();
      ctx_.registry.Remove(this);
      OnDestroyed();
      return 0;
    }
    default:
      return OnMessage(message, wparam, lparam);
  }
}

LResult ClientWindow::OnMessage(Msg message, WParam wparam, LParam lparam) {
  return ctx_.host.DefWindowProc(hwnd_, message, wparam, lparam);
}

Hwnd ClientWindow::AddPlain(std::string_view class_name, std::string caption) {
  WindowDescription description;
  description.class_name = std::string(class_name);
  description.caption = std::move(caption);
  description.parent = hwnd_;
  return ctx_.host.CreateWindow(description);
}

std::shared_ptr<TextWindow> ClientWindow::AddText(std::string_view class_name, std::string text) {
  WindowDescription description;
  description.class_name = std::string(class_name);
  description.caption = std::move(text);
  description.parent = hwnd_;
  auto control = TextWindow::Create(ctx_.host, std::move(description));
  controls_.push_back(control);
  return control;
}

std::shared_ptr<Button> ClientWindow::AddButton(std::string_view class_name, std::string caption,
                                                std::function<void()> on_click) {
  WindowDescription description;
  description.class_name = std::string(class_name);
  description.caption = std::move(caption);
  description.parent = hwnd_;
  auto control = Button::Create(ctx_.host, std::move(description));
  control->on_click = std::move(on_click);
  controls_.push_back(control);
  return control;
}

std::shared_ptr<Button> ClientWindow::AddLabelledIcon(std::string label,
                                                      std::function<void()> on_click) {
  AddPlain(kStaticClass, std::move(label));
  return AddButton(kIconClass, "", std::move(on_click));
}

std::shared_ptr<ListBox> ClientWindow::AddList(std::string_view class_name,
                                               std::vector<std::string> items) {
  WindowDescription description;
  description.class_name = std::string(class_name);
  description.parent = hwnd_;
  auto control = ListBox::Create(ctx_.host, std::move(description), std::move(items));
  controls_.push_back(control);
  return control;
}

std::shared_ptr<CheckBox> ClientWindow::AddCheckBox(std::string caption, bool checked) {
  WindowDescription description;
  description.class_name = "Button";
  description.caption = std::move(caption);
  description.parent = hwnd_;
  auto control = CheckBox::Create(ctx_.host, std::move(description), checked);
  controls_.push_back(control);
  return control;
}

std::function<void()> ClientWindow::WhileOpen(std::function<void()> fn) {
  return [weak = weak_from_this(), fn = std::move(fn)] {
    const std::shared_ptr<ClientWindow> self = weak.lock();
    if (self && self->is_open()) fn();
  };
}

void ClientWindow::React(std::function<void()> fn, std::source_location from) {
  ctx_.reactor.Schedule(WhileOpen(std::move(fn)), from);
}

bool ClientWindow::ReactOnce(std::string_view key, std::function<void()> fn,
                             std::source_location from) {
  const std::string full_key = std::to_string(hwnd_) + ":" + std::string(key);
  return ctx_.reactor.ScheduleOnce(full_key, WhileOpen(std::move(fn)), from);
}

}  // namespace zorv::sim
