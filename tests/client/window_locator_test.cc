#include "client/window_locator.h"

#include <gtest/gtest.h>

#include "client/window_search.h"
#include "window_tree_fixture.h"

namespace zorv {
namespace {

using WindowLocatorTest = WindowTreeTest;

TEST_F(WindowLocatorTest, FrameIsFoundByClassWhateverTheCaption) {
  EXPECT_EQ(FindClientFrame(p_), kNoWindow);
  Make("Other", "America Online");
  const Hwnd frame = Make("aol frame25", "Something else");
  EXPECT_EQ(FindClientFrame(p_), frame);
}

// A client frame of a program of its own.
Hwnd MakeClientFrame(sim::SimWindowSystem& windows) {
  return windows.CreateWindow(
      {"AOL Frame25", "America Online", kNoWindow, {}, true, windows.BeginProcess()});
}

TEST_F(WindowLocatorTest, TheFirstFrameFoundStaysTheClientWhileItLives) {
  const Hwnd first = MakeClientFrame(windows_);
  EXPECT_EQ(FindClientFrame(p_), first);
  const Hwnd second = MakeClientFrame(windows_);
  ASSERT_EQ(FindNewestClientFrame(p_).frame, second);
  EXPECT_EQ(FindClientFrame(p_), first);
  EXPECT_EQ(BoundClientFrame(p_), (ClientFrameId{first, windows_.GetWindowProcessId(first)}));

  // Gone: no lookup takes the other client over, until the robot binds it on purpose.
  windows_.DestroyWindow(first);
  EXPECT_EQ(FindClientFrame(p_), kNoWindow);
  EXPECT_TRUE(BoundClientFrame(p_).empty());
  BindClientFrame(p_, FindNewestClientFrame(p_));
  EXPECT_EQ(FindClientFrame(p_), second);
}

TEST_F(WindowLocatorTest, AnotherClientsFrameIsFoundBeforeOrBehindTheBoundOne) {
  const Hwnd older = MakeClientFrame(windows_);
  Make("#32770", "America Online");
  const Hwnd newer = MakeClientFrame(windows_);
  Make("#32770", "America Online");
  const auto id = [this](Hwnd frame) { return ClientFrameId{frame, windows_.GetWindowProcessId(frame)}; };
  EXPECT_EQ(FindOtherClientFrame(p_, id(newer)), id(older));
  EXPECT_EQ(FindOtherClientFrame(p_, id(older)), id(newer));
  windows_.DestroyWindow(older);
  EXPECT_TRUE(FindOtherClientFrame(p_, id(newer)).empty());
}

TEST_F(WindowLocatorTest, TheSameHandleInAnotherProcessIsAnotherClient) {
  const Hwnd frame = MakeClientFrame(windows_);
  const ProcessId process = windows_.GetWindowProcessId(frame);
  ASSERT_NE(process, kNoProcess);
  EXPECT_TRUE(IsLiveClientFrame(p_, {frame, process}));
  EXPECT_FALSE(IsLiveClientFrame(p_, {frame, process + 1}));
  BindClientFrame(p_, {frame, process + 1});
  EXPECT_EQ(FindClientFrame(p_), kNoWindow);
}

struct ScreenNameCase {
  const char* caption;  // nullptr: no welcome window
  const char* name;
};

class ScreenNameTest : public WindowTreeTest, public ::testing::WithParamInterface<ScreenNameCase> {};

TEST_P(ScreenNameTest, ComesFromTheWelcomeCaption) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd mdi = Make("MDIClient", "", frame);
  Make("_AOL_Static", "Welcome to the service", mdi);  // "Welcome" but not "Welcome,"
  if (GetParam().caption != nullptr) Make("AOL Child", GetParam().caption, mdi);
  EXPECT_EQ(GetScreenName(p_), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Captions, ScreenNameTest,
                         ::testing::Values(ScreenNameCase{"Welcome, Jane Doe!", "Jane Doe"},
                                           ScreenNameCase{"Welcome, ZorvBot!", "ZorvBot"},
                                           ScreenNameCase{"Welcome, !", ""},
                                           ScreenNameCase{nullptr, "Not Online"}));

TEST_F(WindowLocatorTest, NoClientMeansNotOnlineAndGeneration25) {
  EXPECT_EQ(GetScreenName(p_), "Not Online");
  EXPECT_EQ(GetClientVersion(p_), 25);
}

TEST_F(WindowLocatorTest, GenerationFollowsRichTextInTheWelcomeWindow) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd mdi = Make("MDIClient", "", frame);
  const Hwnd welcome = Make("AOL Child", "Welcome, Jane!", mdi);
  EXPECT_EQ(GetClientVersion(p_), 25);
  const Hwnd panel = Make("_AOL_Static", "", welcome);
  Make("RICHCNTL", "News", panel);  // found below a child too
  EXPECT_EQ(GetClientVersion(p_), 3);
}

TEST_F(WindowLocatorTest, ReadWindowTextReadsTheWholeText) {
  const Hwnd w = Make("STATIC", std::string(300, 'x') + "!");
  EXPECT_EQ(ReadWindowText(p_, w), std::string(300, 'x') + "!");
  EXPECT_EQ(ReadWindowText(p_, Make("STATIC", "")), "");
  EXPECT_EQ(ReadWindowText(p_, kNoWindow), "");
}

TEST_F(WindowLocatorTest, DialogMessageIsTheStaticAfterTheIcon) {
  const Hwnd box = Make("#32770", "America Online");
  Make("STATIC", "", box);
  Make("STATIC", "That message is no longer available.", box);
  Make("Button", "OK", box);
  EXPECT_EQ(GetDialogMessage(p_, box), "That message is no longer available.");
}

TEST_F(WindowLocatorTest, EmptyDialogMessageFallsBackToTheFirstStatic) {
  const Hwnd box = Make("#32770", "America Online");
  Make("STATIC", "Room is full", box);
  Make("STATIC", "", box);
  EXPECT_EQ(GetDialogMessage(p_, box), "Room is full");
  EXPECT_EQ(GetDialogMessage(p_, kNoWindow), "");
}

TEST(CutAtNull, CutsBeforeTheFirstNul) {
  using namespace std::string_literals;
  EXPECT_EQ(CutAtNull("Jane"s), "Jane");
  EXPECT_EQ(CutAtNull("\0Jane"s), "");
  EXPECT_EQ(CutAtNull("Jane\0Doe\0"s), "Jane");
  EXPECT_EQ(CutAtNull(""s), "");
  // The loosely typed form behaves the same, and holds no text for other values.
  EXPECT_EQ(CutAtNull(std::any("Jane\0Doe"s)), "Jane");
  EXPECT_EQ(CutAtNull(std::any(static_cast<const char*>("Jane"))), "Jane");
  EXPECT_EQ(CutAtNull(std::any(42)), "");
}

class WindowSearchTest : public WindowTreeTest {
 protected:
  // frame
  //   a (_AOL_Edit "To:")
  //     a1 (_AOL_View "Subject:")
  //   b (_AOL_Edit "Top")
  //   c (_AOL_Listbox "To:x")
  void SetUp() override {
    frame_ = Make("AOL Frame25", "America Online");
    a_ = Make("_AOL_Edit", "To:", frame_);
    a1_ = Make("_AOL_View", "Subject:", a_);
    b_ = Make("_AOL_Edit", "Top", frame_);
    c_ = Make("_AOL_Listbox", "To:x", frame_);
  }
  Hwnd frame_, a_, a1_, b_, c_;
};

TEST_F(WindowSearchTest, ClassSearchIsDepthFirstAndIgnoresCase) {
  EXPECT_EQ(findchildbyclass(windows_, frame_, "_aol_edit"), a_);
  EXPECT_EQ(findchildbyclass(windows_, frame_, "_AOL_EDIT"), a_);
  EXPECT_EQ(findchildbyclass(windows_, frame_, "_AOL_VIEW"), a1_);
  EXPECT_EQ(findchildbyclass(windows_, frame_, "_AOL_ListBox"), c_);
  EXPECT_EQ(findchildbyclass(windows_, a_, "_AOL_Edit"), kNoWindow);  // not the parent itself
  EXPECT_EQ(findchildbyclass(windows_, kNoWindow, "_AOL_Edit"), kNoWindow);
}

TEST_F(WindowSearchTest, TitleSearchMatchesTheBeginningOfTheText) {
  EXPECT_EQ(findchildbytitle(windows_, frame_, "To:"), a_);      // whole text
  EXPECT_EQ(findchildbytitle(windows_, frame_, "Subj"), a1_);    // prefix, below a child
  EXPECT_EQ(findchildbytitle(windows_, frame_, "To:x"), c_);
  EXPECT_EQ(findchildbytitle(windows_, frame_, "To:xy"), kNoWindow);
  EXPECT_EQ(findchildbytitle(windows_, frame_, "to:"), kNoWindow);  // spelling is exact
  windows_.DestroyWindow(a_);
  EXPECT_EQ(findchildbytitle(windows_, frame_, "To:"), c_);
}

}  // namespace
}  // namespace zorv
