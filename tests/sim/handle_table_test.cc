#include "sim/handle_table.h"

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace zorv::sim {
namespace {

using Table = HandleTable<std::string>;

std::uint16_t AddText(Table& table, const char* text) {
  return table.Add(std::make_unique<std::string>(text));
}

TEST(SimWindowSystemHandleTable, NeverUsedHandlesComeBeforeFreedOnes) {
  Table table(4);
  const std::uint16_t a = AddText(table, "a");
  const std::uint16_t b = AddText(table, "b");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  table.Remove(a);
  EXPECT_EQ(table.Find(a), nullptr);
  // 3 and 4 have never been used: they come first.
  EXPECT_EQ(AddText(table, "c"), 3);
  EXPECT_EQ(AddText(table, "d"), 4);
  // Then the one freed longest ago.
  const std::uint16_t e = AddText(table, "e");
  EXPECT_EQ(e, a);
  EXPECT_EQ(*table.Find(e), "e");
}

TEST(SimWindowSystemHandleTable, ReusesInTheOrderFreed) {
  Table table(3);
  AddText(table, "1");
  AddText(table, "2");
  AddText(table, "3");
  table.Remove(2);
  table.Remove(3);
  table.Remove(1);
  EXPECT_EQ(AddText(table, "x"), 2);
  EXPECT_EQ(AddText(table, "y"), 3);
  EXPECT_EQ(AddText(table, "z"), 1);
}

TEST(SimWindowSystemHandleTable, FullTableRefusesAndZeroNamesNothing) {
  Table table(2);
  AddText(table, "1");
  AddText(table, "2");
  EXPECT_EQ(AddText(table, "3"), 0);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.Find(3), nullptr);
  EXPECT_EQ(table.Remove(0), nullptr);
  EXPECT_EQ(table.Remove(3), nullptr);
}

TEST(SimWindowSystemHandleTable, RemovingTwiceFreesOnce) {
  Table table(3);
  const std::uint16_t a = AddText(table, "a");
  EXPECT_NE(table.Remove(a), nullptr);
  EXPECT_EQ(table.Remove(a), nullptr);
  AddText(table, "b");
  AddText(table, "c");
  // `a` was queued once, so it comes back once.
  EXPECT_EQ(AddText(table, "d"), a);
  EXPECT_EQ(AddText(table, "e"), 0);
}

TEST(SimWindowSystemHandleTable, RecordsKeepTheirAddress) {
  Table table;
  const std::uint16_t first = AddText(table, "first");
  const std::string* address = table.Find(first);
  std::set<std::uint16_t> handles;
  for (int i = 0; i < 1000; ++i) handles.insert(AddText(table, "more"));
  EXPECT_EQ(table.Find(first), address);
  EXPECT_EQ(handles.size(), 1000u);
  EXPECT_EQ(handles.count(0), 0u);
}

}  // namespace
}  // namespace zorv::sim
