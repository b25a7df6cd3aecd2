#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "client/desktop.h"
#include "platform/window_types.h"

namespace zorv {

// The client's document windows (the children of its MDI client) and the labels in them,
// found so that text a stranger wrote never stands in for the window looked for: an open
// mail's caption is its subject, a forward window's subject box holds it, and a prefix
// search over every descendant would take either for a label or a window of the client.

// The MDI client of the client's frame.
Hwnd FindMdiClient(Desktop& desk);
// The first document window whose caption is `caption`, whole.
Hwnd FindDocument(Desktop& desk, std::string_view caption);
// All of them, in window order.
std::vector<Hwnd> FindDocuments(Desktop& desk, std::string_view caption);
// The first of `window`'s own controls that is no text box or list and whose text is
// `label`, whole.
Hwnd FindLabel(Desktop& desk, Hwnd window, std::string_view label);
// Whether `window` has a label (as FindLabel finds one) of any of `labels`; its controls'
// texts are read in one go.
bool HasAnyLabel(Desktop& desk, Hwnd window, std::initializer_list<std::string_view> labels);
// The first document window that holds such a label, with the label.
struct LabelledDocument {
  Hwnd window = kNoWindow;
  Hwnd label = kNoWindow;
};
LabelledDocument FindDocumentWithLabel(Desktop& desk, std::string_view label);
// All of them, in window order.
std::vector<LabelledDocument> FindDocumentsWithLabel(Desktop& desk, std::string_view label);
// Asks every one of them but `keep` to close.
void CloseDocumentsWithLabel(Desktop& desk, std::string_view label, Hwnd keep = kNoWindow);

}  // namespace zorv
