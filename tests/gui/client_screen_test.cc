#include "gui/client_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "gui/client_snapshot.h"
#include "gui/qt_test_application.h"
#include "platform/event_loop.h"
#include "platform/settings.h"
#include "sim/scenario.h"
#include "sim/sim_world.h"

namespace zorv::gui {
namespace {

// The simulated client signed on and sitting in the room with two members, one of whom
// has just said a line with non-ASCII characters.
class QtFrontEndClientScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  static sim::Scenario Scenario() {
    sim::ScenarioLoadResult loaded = sim::LoadScenarioText(
        "[client]\nscreen_name = \"ZorvBot\"\nlatency = 0.05\n"
        "[[mail]]\nsubject = \"Elvis - live 1977\"\n"
        "[[member]]\nname = \"Alice\"\n[[member]]\nname = \"Bob\"\n",
        "client_screen.toml");
    if (loaded.error) ADD_FAILURE() << loaded.error->ToString();
    return *loaded.scenario;
  }

  QtFrontEndClientScreenTest() {
    loop_.RunFor(Seconds(1));
    world_.service().MemberSays("Alice", "hi \x95 caf\xE9");
    loop_.RunFor(Seconds(1));
  }

  const ClientPane* Document(const ClientSnapshot& snapshot, const std::string& caption) {
    for (const ClientPane& pane : snapshot.documents) {
      if (pane.text == caption) return &pane;
    }
    ADD_FAILURE() << "no document window " << caption;
    return nullptr;
  }

  // Every message sent to any of the client's windows, by number.
  std::vector<Msg> RecordMessages(const std::function<void()>& while_recording) {
    std::vector<Msg> seen;
    std::vector<HookId> hooks;
    std::function<void(Hwnd)> hook_tree = [&](Hwnd window) {
      hooks.push_back(world_.window_system().SetMessageHook(
          window, {}, [&seen](Hwnd, Msg message, WParam, LParam) { seen.push_back(message); }));
      for (Hwnd child : world_.window_system().Children(window)) hook_tree(child);
    };
    for (Hwnd top : world_.window_system().TopLevelWindows()) hook_tree(top);
    while_recording();
    for (HookId id : hooks) world_.window_system().RemoveMessageHook(id);
    return seen;
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  sim::SimWorld world_{Scenario(), loop_};
};

TEST_F(QtFrontEndClientScreenTest, SnapshotHoldsTheFrameRoomAndWelcome) {
  const ClientSnapshot snapshot = TakeClientSnapshot(world_.window_system(), world_.client());
  ASSERT_TRUE(snapshot.running);
  EXPECT_EQ(snapshot.frame_caption, "America Online");
  EXPECT_FALSE(snapshot.menu_titles.empty());
  EXPECT_NE(Document(snapshot, "Welcome, ZorvBot!"), nullptr);
  const ClientPane* room = Document(snapshot, "Lobby 12");
  ASSERT_NE(room, nullptr);
  bool members = false;
  bool transcript = false;
  for (const ClientPane& control : room->children) {
    if (control.class_name == "_AOL_Listbox") {
      members = std::set<std::string>(control.items.begin(), control.items.end()).count("Bob");
    }
    if (control.class_name == "_AOL_View") {
      transcript = control.text.find("\r\nAlice:\thi \x95 caf\xE9") != std::string::npos;
    }
  }
  EXPECT_TRUE(members) << "the member list's items";
  EXPECT_TRUE(transcript) << "the room's whole transcript, not only its latest line";
}

TEST_F(QtFrontEndClientScreenTest, ReadingChangesNothing) {
  const std::string tree = world_.window_system().DumpTree();
  const std::size_t records = world_.recorder().records().size();
  const std::vector<Msg> sent = RecordMessages([&] {
    ClientScreen screen(world_);
    screen.Refresh();
  });
  const std::set<Msg> asking = {kLbGetCount, kLbGetTextLen, kLbGetText, kBmGetCheck};
  for (Msg message : sent) EXPECT_TRUE(asking.count(message)) << "message " << message;
  EXPECT_FALSE(sent.empty()) << "the lists are read through their messages";
  EXPECT_EQ(world_.window_system().DumpTree(), tree);
  EXPECT_EQ(world_.recorder().records().size(), records);
}

TEST_F(QtFrontEndClientScreenTest, ScreenShowsEachDocumentWindowAndFollowsTheClient) {
  ClientScreen screen(world_);
  screen.resize(760, 600);
  screen.show();
  screen.Refresh();
  const ClientSnapshot& shown = screen.shown();
  ASSERT_GE(shown.documents.size(), 2u);
  QStringList titles;
  for (QMdiSubWindow* window : screen.area().subWindowList()) titles << window->windowTitle();
  EXPECT_TRUE(titles.contains("Lobby 12")) << titles.join("|").toStdString();
  EXPECT_TRUE(titles.contains("Welcome, ZorvBot!"));

  const Hwnd room = Document(shown, "Lobby 12")->hwnd;
  QMdiSubWindow* room_window = screen.WindowOf(room);
  ASSERT_NE(room_window, nullptr);
  auto* transcript = room_window->widget()->findChild<QPlainTextEdit*>();
  ASSERT_NE(transcript, nullptr);
  EXPECT_TRUE(transcript->toPlainText().contains(QString::fromUtf8("Alice:\thi \u2022 caf\u00E9")));
  auto* members = room_window->widget()->findChild<QListWidget*>();
  ASSERT_NE(members, nullptr);
  EXPECT_FALSE(members->findItems("Alice", Qt::MatchExactly).isEmpty());

  world_.service().MemberSays("Bob", "second line");
  loop_.RunFor(Seconds(1));
  screen.Refresh();
  EXPECT_EQ(screen.WindowOf(room), room_window) << "updated in place";
  EXPECT_TRUE(transcript->toPlainText().endsWith("Bob:\tsecond line"));

  world_.RunClientEvent("close-room");
  loop_.RunFor(Seconds(1));
  screen.Refresh();
  EXPECT_EQ(screen.WindowOf(room), nullptr);

  world_.RunClientEvent("quit");
  loop_.RunFor(Seconds(1));
  screen.Refresh();
  EXPECT_FALSE(screen.shown().running);
  EXPECT_TRUE(screen.area().subWindowList().isEmpty());
}

}  // namespace
}  // namespace zorv::gui
