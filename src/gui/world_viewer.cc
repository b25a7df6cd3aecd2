#include "gui/world_viewer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace zorv::gui {
namespace {

constexpr int kTreeRefreshMs = 1000;
constexpr int kTranscriptLines = 5000;

QPlainTextEdit* ReadOnlyText(QWidget* parent) {
  auto* text = new QPlainTextEdit(parent);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return text;
}

}  // namespace

WorldViewer::WorldViewer(sim::SimWorld& world) : world_(world) {
  setWindowTitle("Zorv - the simulated chat client");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  auto* splitter = new QSplitter(Qt::Horizontal, central);
  transcript_ = ReadOnlyText(splitter);
  transcript_->setMaximumBlockCount(kTranscriptLines);
  transcript_->setPlaceholderText("What the room, the mail service and the instant messages see");
  tree_ = ReadOnlyText(splitter);
  tree_->setPlaceholderText("The chat client's windows");
  splitter->addWidget(transcript_);
  splitter->addWidget(tree_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  layout->addWidget(splitter, 1);

  auto* say_row = new QHBoxLayout();
  say_row->addWidget(new QLabel("Say in the room as", central));
  member_ = new QComboBox(central);
  member_->setEditable(true);
  for (const sim::ScenarioMember& m : world.scenario().members) member_->addItem(ToQString(m.name));
  member_->setMinimumContentsLength(12);
  say_row->addWidget(member_);
  line_ = new QLineEdit(central);
  line_->setPlaceholderText("!ZorvBot send 3");
  if (world.scenario().client && !world.scenario().client->screen_name.empty()) {
    line_->setPlaceholderText(ToQString("!" + world.scenario().client->screen_name + " send 0"));
  }
  say_row->addWidget(line_, 1);
  auto* say = new QPushButton("Say", central);
  say_row->addWidget(say);
  layout->addLayout(say_row);
  QObject::connect(line_, &QLineEdit::returnPressed, line_, [this] { Say(); });
  QObject::connect(say, &QPushButton::clicked, say, [this] { Say(); });

  status_ = new QLabel(this);
  statusBar()->addWidget(status_, 1);
  setCentralWidget(central);
  resize(900, 420);

  QObject::connect(&tree_timer_, &QTimer::timeout, [this] { RefreshTree(); });
  tree_timer_.start(kTreeRefreshMs);
  RefreshTree();
}

void WorldViewer::AddRecord(const sim::EventRecorder::Record& record) {
  transcript_->appendPlainText(QString::fromStdString(sim::EventRecorder::FormatReadable(record)));
}

void WorldViewer::ShowNote(std::string_view text) {
  status_->setText(ToQString(text));
}

void WorldViewer::RefreshTree() {
  std::string tree = world_.window_system().DumpTree();
  if (tree == shown_tree_) return;
  QScrollBar* bar = tree_->verticalScrollBar();
  const int scrolled = bar->value();
  // The dump is UTF-8 already.
  tree_->setPlainText(QString::fromStdString(tree));
  bar->setValue(scrolled);
  shown_tree_ = std::move(tree);
}

QString WorldViewer::transcript() const { return transcript_->toPlainText(); }
QString WorldViewer::tree() const { return tree_->toPlainText(); }
QString WorldViewer::status() const { return status_->text(); }

void WorldViewer::closeEvent(QCloseEvent* event) {
  event->accept();
  if (on_closed) on_closed();
}

void WorldViewer::Say() {
  const std::string who = FromQString(member_->currentText().trimmed());
  const std::string text = FromQString(line_->text());
  if (who.empty() || text.empty()) return;
  line_->clear();
  sim::SimService* service = &world_.service();
  world_.loop().PostTask(Duration::zero(), [service, who, text] { service->MemberSays(who, text); });
}

}  // namespace zorv::gui
