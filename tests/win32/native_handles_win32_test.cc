#include "platform/win32/native_handles.h"

#include <gtest/gtest.h>

namespace zorv::win32 {
namespace {

TEST(NativeHandles, ForgottenHandlesComeBackOnlyAfterAllOthers) {
  NativeHandles handles;
  EXPECT_EQ(handles.Small(0), 0);
  const auto a = handles.Small(0x10020);
  EXPECT_EQ(handles.Small(0x10020), a);
  EXPECT_EQ(handles.NativeOf(a), 0x10020u);
  handles.Forget(a);
  EXPECT_EQ(handles.NativeOf(a), 0u);
  const auto b = handles.Small(0x10020);
  EXPECT_NE(b, a);
  // Round the whole space: `a` is drawn again only once every other value has been.
  std::uint16_t last = b;
  for (std::uintptr_t n = 1; n < 0xFFFF - 1; ++n) {
    last = handles.Small(0x20000 + n);
    ASSERT_NE(last, a);
    ASSERT_NE(last, 0);
  }
  EXPECT_EQ(handles.Small(0x90000), a);
  EXPECT_EQ(handles.Small(0x90001), 0);  // all in use
}

}  // namespace
}  // namespace zorv::win32
