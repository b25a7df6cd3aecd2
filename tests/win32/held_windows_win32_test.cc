// The client host's held windows (Win32Options::hold_new_windows): what a handler makes
// stays out of every search until the loop's next yield, then stands where the window
// system's contract puts it.
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "platform/settings.h"
#include "platform/win32/win32_window_system.h"

namespace zorv::win32 {
namespace {

class HeldWindowsTest : public ::testing::Test {
 protected:
  Hwnd Make(const char* class_name, const char* caption, Hwnd parent = kNoWindow) {
    WindowDescription description;
    description.class_name = class_name;
    description.caption = caption;
    description.parent = parent;
    return windows_.CreateWindow(description);
  }
  // The first child of `parent` with that caption, by the tree as others walk it.
  Hwnd Child(Hwnd parent, const char* caption) {
    for (Hwnd h = windows_.GetWindow(parent, kGwChild); h != kNoWindow;
         h = windows_.GetWindow(h, kGwHwndNext)) {
      if (windows_.WindowCaption(h) == caption) return h;
    }
    return kNoWindow;
  }

  Settings settings_;
  EventLoop loop_{ClockKind::kVirtual, settings_};
  Win32WindowSystem windows_{loop_, [] {
                               Win32Options options;
                               options.hold_new_windows = true;
                               return options;
                             }()};
};

TEST_F(HeldWindowsTest, ADialogIsFoundOnlyWithItsControls) {
  Hwnd dialog = kNoWindow;
  Hwnd ok = kNoWindow;
  loop_.PostTask(Duration::zero(), [&] {
    dialog = Make("ZorvHeldModal", "Held Preferences");
    ok = Make("ZorvHeldButton", "OK", dialog);
    // Half made: nobody finds it, yet its maker sees the parents it gave.
    EXPECT_EQ(windows_.FindWindow("ZorvHeldModal", "Held Preferences"), kNoWindow);
    EXPECT_EQ(windows_.GetParent(dialog), kNoWindow);
    EXPECT_EQ(windows_.GetParent(ok), dialog);
  });
  loop_.Yield();
  ASSERT_NE(dialog, kNoWindow);
  EXPECT_EQ(windows_.FindWindow("ZorvHeldModal", "Held Preferences"), kNoWindow);
  loop_.Yield();
  EXPECT_EQ(windows_.FindWindow("ZorvHeldModal", "Held Preferences"), dialog);
  EXPECT_EQ(Child(dialog, "OK"), ok);
  EXPECT_EQ(windows_.GetParent(ok), dialog);
  windows_.DestroyWindow(dialog);
}

TEST_F(HeldWindowsTest, ReleasedWindowsTakeTheirPlacesInOrder) {
  const Hwnd frame = Make("ZorvHeldFrame", "Held Frame");
  const Hwnd first = Make("ZorvHeldButton", "first", frame);
  windows_.ReleaseHeldWindows();
  const Hwnd second = Make("ZorvHeldButton", "second", frame);
  const Hwnd third = Make("ZorvHeldButton", "third", frame);
  const Hwnd top = Make("ZorvHeldModal", "Held Box");
  EXPECT_EQ(Child(frame, "second"), kNoWindow);
  loop_.Yield();
  // New children go after their siblings, in the order made; a new top-level window goes
  // before the others.
  EXPECT_EQ(windows_.GetWindow(frame, kGwChild), first);
  EXPECT_EQ(windows_.GetWindow(first, kGwHwndNext), second);
  EXPECT_EQ(windows_.GetWindow(second, kGwHwndNext), third);
  EXPECT_EQ(windows_.GetWindow(frame, kGwHwndFirst), top);
  windows_.DestroyWindow(top);
  windows_.DestroyWindow(frame);
}

TEST_F(HeldWindowsTest, AChildWhoseParentWentMeanwhileGoesToo) {
  const Hwnd frame = Make("ZorvHeldFrame", "Held Frame");
  windows_.ReleaseHeldWindows();
  const Hwnd orphan = Make("ZorvHeldButton", "orphan", frame);
  windows_.DestroyWindow(frame);
  loop_.Yield();
  EXPECT_FALSE(windows_.IsWindow(orphan));
}

}  // namespace
}  // namespace zorv::win32
