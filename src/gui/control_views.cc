#include "gui/control_views.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>

#include "forms/list_box.h"
#include "gui/control_input.h"
#include "gui/form_window.h"
#include "gui/qt_text.h"
#include "gui/skin.h"
#include "gui/twips.h"

namespace zorv::gui {
namespace {

// A text box this many pixels high or more holds several lines.
constexpr int kMultiLineHeight = 34;
// A list this many pixels high or more has room for a scroll bar.
constexpr int kScrollingListHeight = 40;

// The key code a key press types (Enter 13, Backspace 8, Esc 27, a character of the code
// page its byte), or nothing for keys that type no character.
std::optional<int> KeyAscii(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return std::nullopt;
    default:
      break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  const std::string typed = FromQString(text);
  if (typed.size() != 1 || (typed == "?" && text != "?")) return std::nullopt;
  return static_cast<unsigned char>(typed[0]);
}

// Placement, visibility and enabled state, shared by every kind.
class ViewBase : public ControlView {
 public:
  ViewBase(Control& control, QWidget* widget) : control_(control), widget_(widget) {
    widget_->setMouseTracking(true);
    widget_->setObjectName(QString::fromStdString(control.name()));
  }
  Control& control() override { return control_; }
  QWidget& widget() override { return *widget_; }

 protected:
  // Returns whether the widget's size changed.
  bool SyncCommon() {
    bool resized = false;
    const QRect rect = PixelRect(control_);
    if (!shown_rect_ || *shown_rect_ != rect) {
      resized = !shown_rect_ || shown_rect_->size() != rect.size();
      widget_->setGeometry(rect);
      shown_rect_ = rect;
    }
    if (shown_enabled_ != control_.enabled) {
      widget_->setEnabled(control_.enabled);
      shown_enabled_ = control_.enabled;
    }
    if (shown_visible_ != control_.visible) {
      widget_->setVisible(control_.visible);
      shown_visible_ = control_.visible;
    }
    return resized;
  }

  Control& control_;
  QWidget* widget_;

 private:
  std::optional<QRect> shown_rect_;
  std::optional<bool> shown_enabled_;
  std::optional<bool> shown_visible_;
};

class LabelView : public ViewBase {
 public:
  LabelView(Label& label, FormWindow& window)
      : ViewBase(label, new QLabel(&window)), label_(label) {
    auto* q = static_cast<QLabel*>(widget_);
    q->setTextFormat(Qt::PlainText);
    q->setWordWrap(true);
    q->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    q->setMargin(0);
    q->setIndent(0);
    q->setFont(LabelFont());
    q->setPalette(LabelPalette());
    q->installEventFilter(new ControlInput(label, window, *q, PassOn::kNo));
  }

  void Sync() override {
    SyncCommon();
    if (!shown_caption_ || *shown_caption_ != label_.caption) {
      static_cast<QLabel*>(widget_)->setText(ToQString(label_.caption));
      shown_caption_ = label_.caption;
    }
  }

 private:
  Label& label_;
  std::optional<std::string> shown_caption_;
};

class ArtWidget : public QWidget {
 public:
  ArtWidget(QWidget* parent, Art art) : QWidget(parent), art_(art) {}
  Art art() const { return art_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintArt(painter, rect(), art_);
  }

 private:
  Art art_;
};

class PictureView : public ViewBase {
 public:
  PictureView(Picture& picture, FormWindow& window)
      : ViewBase(picture,
                 new ArtWidget(&window, ArtFor(QString::fromStdString(picture.artwork),
                                               PixelRect(picture).size(), !picture.visible))) {
    widget_->installEventFilter(new ControlInput(picture, window, *widget_, PassOn::kNo));
  }
  void Sync() override { SyncCommon(); }
};

// A 3-D panel. Its caption is left out where a label above it covers it, as an opaque
// label of the original windows did.
class PanelWidget : public QWidget {
 public:
  using QWidget::QWidget;
  void set_caption(const QString& caption) {
    caption_ = caption;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintPanel(painter, rect(), CaptionCovered() ? QString() : caption_, isEnabled());
  }

 private:
  bool CaptionCovered() const {
    if (caption_.isEmpty() || parentWidget() == nullptr) return false;
    const QRect text = QFontMetrics(LabelFont())
                           .boundingRect(rect(), Qt::AlignCenter | Qt::TextWordWrap, caption_)
                           .translated(pos());
    const QObjectList& siblings = parentWidget()->children();
    for (qsizetype i = siblings.indexOf(const_cast<PanelWidget*>(this)) + 1; i < siblings.size();
         ++i) {
      const auto* label = qobject_cast<const QLabel*>(siblings[i]);
      if (label != nullptr && !label->isHidden() && !label->text().isEmpty() &&
          label->geometry().intersects(text)) {
        return true;
      }
    }
    return false;
  }

  QString caption_;
};

class PanelView : public ViewBase {
 public:
  PanelView(Panel3D& panel, FormWindow& window)
      : ViewBase(panel, new PanelWidget(&window)), panel_(panel) {
    widget_->installEventFilter(new ControlInput(panel, window, *widget_, PassOn::kNo));
  }
  void Sync() override {
    SyncCommon();
    if (!shown_caption_ || *shown_caption_ != panel_.caption) {
      static_cast<PanelWidget*>(widget_)->set_caption(ToQString(panel_.caption));
      shown_caption_ = panel_.caption;
    }
  }

 private:
  Panel3D& panel_;
  std::optional<std::string> shown_caption_;
};

class ListView : public ViewBase {
 public:
  ListView(ListBox& box, FormWindow& window)
      : ViewBase(box, new QListWidget(&window)), box_(box), list_(static_cast<QListWidget*>(widget_)) {
    list_->setFont(ListFont());
    list_->setPalette(ListPalette());
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::Box);
    list_->setLineWidth(1);
    list_->viewport()->setMouseTracking(true);
    list_->viewport()->installEventFilter(new ControlInput(
        box, window, *list_, PassOn::kNo, [this](QPoint at) { SelectAt(at); }));
  }

  void Sync() override {
    if (SyncCommon()) {
      list_->setVerticalScrollBarPolicy(list_->height() >= kScrollingListHeight
                                            ? Qt::ScrollBarAsNeeded
                                            : Qt::ScrollBarAlwaysOff);
    }
    if (shown_items_ != box_.items()) {
      const QSignalBlocker blocker(list_);
      list_->clear();
      for (const std::string& item : box_.items()) list_->addItem(ToQString(item));
      shown_items_ = box_.items();
      shown_index_.reset();
    }
    SyncSelection();
  }

 private:
  // `at` is in the list's coordinates.
  void SelectAt(QPoint at) {
    const QModelIndex index = list_->indexAt(list_->viewport()->mapFrom(list_, at));
    box_.set_list_index(index.isValid() ? index.row() : -1);
    SyncSelection();
  }

  void SyncSelection() {
    if (shown_index_ && *shown_index_ == box_.ListIndex()) return;
    const QSignalBlocker blocker(list_);
    if (box_.ListIndex() < 0) {
      list_->clearSelection();
      list_->setCurrentRow(-1);
    } else {
      list_->setCurrentRow(box_.ListIndex());
    }
    shown_index_ = box_.ListIndex();
  }

  ListBox& box_;
  QListWidget* list_;
  std::vector<std::string> shown_items_;
  std::optional<int> shown_index_;
};

// A text box: the operator's edits set its text and caret at once; a key that types a
// character goes to the box's key handler first, which may swallow or replace it.
class TextView : public QObject, public ViewBase {
 public:
  TextView(TextBox& box, FormWindow& window, QWidget* editor)
      : ViewBase(box, editor), box_(box), window_(window) {
    editor->setFont(ListFont());
    editor->setPalette(TextBoxPalette(window.form().name(), box.name()));
    editor->installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || window_.detached()) return false;
    return OnKey(static_cast<const QKeyEvent&>(*event));
  }

  void Sync() override {
    SyncCommon();
    if (!shown_text_ || *shown_text_ != box_.text) {
      const QSignalBlocker blocker(widget_);
      SetEditorText(box_.text);
      shown_text_ = box_.text;
      shown_sel_start_.reset();
    }
    if (!shown_sel_start_ || *shown_sel_start_ != box_.sel_start) {
      const QSignalBlocker blocker(widget_);
      const auto caret = static_cast<std::size_t>(
          std::clamp(box_.sel_start, 0, static_cast<int>(box_.text.size())));
      SetEditorCaret(box_.text.substr(0, caret));
      shown_sel_start_ = box_.sel_start;
    }
  }

 protected:
  virtual void SetEditorText(const std::string& text) = 0;
  // Puts the caret after `before`, a beginning of the text.
  virtual void SetEditorCaret(const std::string& before) = 0;
  virtual std::string EditorText() const = 0;
  virtual std::string EditorTextBeforeCaret() const = 0;
  // Types a key the handler has put in place of the one pressed.
  virtual void TypeKey(int key) = 0;

  // The operator changed the text or moved the caret.
  void ReadBack() {
    if (window_.detached()) return;
    box_.text = EditorText();
    shown_text_ = box_.text;
    ReadCaret();
  }
  void ReadCaret() {
    if (window_.detached()) return;
    box_.sel_start = static_cast<int>(EditorTextBeforeCaret().size());
    shown_sel_start_ = box_.sel_start;
  }

 private:
  bool OnKey(const QKeyEvent& event) {
    const std::optional<int> typed = KeyAscii(event);
    const auto press = box_.on_key_press;
    if (!typed || !press || !box_.enabled) return false;
    int key = *typed;
    press(key);
    Sync();  // the handler may have changed the text
    if (key == *typed) return false;
    if (key != 0) {
      TypeKey(key);
      ReadBack();
    }
    return true;
  }

  TextBox& box_;
  FormWindow& window_;
  std::optional<std::string> shown_text_;
  std::optional<int> shown_sel_start_;
};

class LineTextView : public TextView {
 public:
  LineTextView(TextBox& box, FormWindow& window)
      : TextView(box, window, new QLineEdit(&window)), edit_(static_cast<QLineEdit*>(widget_)) {
    edit_->setFrame(true);
    edit_->installEventFilter(new ControlInput(box, window, *edit_, PassOn::kYes));
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { ReadBack(); });
    QObject::connect(edit_, &QLineEdit::cursorPositionChanged, edit_, [this] { ReadCaret(); });
  }

 protected:
  void SetEditorText(const std::string& text) override { edit_->setText(ToQString(text)); }
  void SetEditorCaret(const std::string& before) override {
    edit_->setCursorPosition(static_cast<int>(ToQString(before).size()));
  }
  std::string EditorText() const override { return FromQString(edit_->text()); }
  std::string EditorTextBeforeCaret() const override {
    return FromQString(edit_->text().left(edit_->cursorPosition()));
  }
  void TypeKey(int key) override {
    if (key == 8) {
      edit_->backspace();
    } else if (key != 13) {
      edit_->insert(ToQString(std::string(1, static_cast<char>(key))));
    }
  }

 private:
  QLineEdit* edit_;
};

class MultiLineTextView : public TextView {
 public:
  MultiLineTextView(TextBox& box, FormWindow& window)
      : TextView(box, window, new QPlainTextEdit(&window)),
        edit_(static_cast<QPlainTextEdit*>(widget_)) {
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->viewport()->setMouseTracking(true);
    edit_->viewport()->installEventFilter(
        new ControlInput(box, window, *edit_, PassOn::kYes));
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] { ReadBack(); });
    QObject::connect(edit_, &QPlainTextEdit::cursorPositionChanged, edit_,
                     [this] { ReadCaret(); });
  }

 protected:
  void SetEditorText(const std::string& text) override {
    edit_->setPlainText(ToQStringLines(text));
  }
  void SetEditorCaret(const std::string& before) override {
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(static_cast<int>(ToQStringLines(before).size()));
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
  }
  std::string EditorText() const override { return FromQStringLines(edit_->toPlainText()); }
  std::string EditorTextBeforeCaret() const override {
    return FromQStringLines(edit_->toPlainText().left(edit_->textCursor().position()));
  }
  void TypeKey(int key) override {
    if (key == 8) {
      QTextCursor cursor = edit_->textCursor();
      cursor.deletePreviousChar();
      edit_->setTextCursor(cursor);
    } else {
      edit_->insertPlainText(key == 13 ? QString("\n")
                                       : ToQString(std::string(1, static_cast<char>(key))));
    }
  }

 private:
  QPlainTextEdit* edit_;
};

// A control of a kind the front end does not draw: placed, never painted.
class PlainView : public ViewBase {
 public:
  PlainView(Control& control, FormWindow& window) : ViewBase(control, new QWidget(&window)) {
    widget_->installEventFilter(new ControlInput(control, window, *widget_, PassOn::kNo));
  }
  void Sync() override { SyncCommon(); }
};

}  // namespace

void ControlView::Detach() { QObject::disconnect(&widget(), nullptr, nullptr, nullptr); }

std::unique_ptr<ControlView> MakeControlView(Control& control, FormWindow& window) {
  if (auto* label = dynamic_cast<Label*>(&control)) {
    return std::make_unique<LabelView>(*label, window);
  }
  if (auto* picture = dynamic_cast<Picture*>(&control)) {
    return std::make_unique<PictureView>(*picture, window);
  }
  if (auto* panel = dynamic_cast<Panel3D*>(&control)) {
    return std::make_unique<PanelView>(*panel, window);
  }
  if (auto* list = dynamic_cast<ListBox*>(&control)) {
    return std::make_unique<ListView>(*list, window);
  }
  if (auto* box = dynamic_cast<TextBox*>(&control)) {
    if (TwipsToPixels(box->height) >= kMultiLineHeight) {
      return std::make_unique<MultiLineTextView>(*box, window);
    }
    return std::make_unique<LineTextView>(*box, window);
  }
  return std::make_unique<PlainView>(control, window);
}

}  // namespace zorv::gui
