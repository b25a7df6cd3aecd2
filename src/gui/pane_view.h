#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "gui/client_snapshot.h"

namespace zorv::gui {

// The contents of one client window, drawn from its pane: labels, edit boxes, transcript
// views and rich text, list boxes (a mailbox's TAB-separated columns as columns), buttons,
// icons with their labels, and check boxes, in window order; a list that follows a view
// stands beside it, as a room's member list beside its transcript. Read-only.
class PaneView {
 public:
  explicit PaneView(const ClientPane& pane);
  PaneView(const PaneView&) = delete;
  PaneView& operator=(const PaneView&) = delete;

  // The widget, owned by whoever takes it (a sub-window).
  QWidget* widget() const { return widget_; }
  // Whether `pane` has the same controls of the same kinds, so Update can show it.
  bool Fits(const ClientPane& pane) const;
  void Update(const ClientPane& pane);

 private:
  struct Part {
    Hwnd hwnd;
    int kind;
    QWidget* widget;
  };
  void Build(const ClientPane& pane);
  void Show(const Part& part, const ClientPane& child);

  QWidget* widget_;
  std::vector<Part> parts_;
};

// The kind of widget that shows a client control (also the structure PaneView::Fits compares).
int PartKind(const ClientPane& control);

}  // namespace zorv::gui
