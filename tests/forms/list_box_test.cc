#include "forms/list_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/screen_name.h"
#include "platform/text.h"

namespace zorv {
namespace {

using Entries = std::vector<std::string>;

TEST(ListBoxLookups, FindEntriesExactlyAndWithoutCase) {
  ListBox list("List7");
  for (const char* name : {"Alice", "\xC9mile", "Bob", "Alice"}) list.AddItem(name);  // Émile
  EXPECT_TRUE(list.Contains("Alice"));
  EXPECT_FALSE(list.Contains("alice"));
  EXPECT_FALSE(list.Contains("Ali"));
  EXPECT_TRUE(list.ContainsIgnoringCase("ALICE"));
  EXPECT_TRUE(list.ContainsIgnoringCase("\xE9MILE"));  // éMILE
  EXPECT_FALSE(list.ContainsIgnoringCase("Emile"));
  EXPECT_EQ(list.IndexOf("Alice"), 0);
  EXPECT_EQ(list.IndexOf("Bob"), 2);
  EXPECT_EQ(list.IndexOf("bob"), -1);

  // One of two equal entries goes: the other is still found, and is now the first.
  list.RemoveItem(0);
  EXPECT_TRUE(list.Contains("Alice"));
  EXPECT_EQ(list.IndexOf("Alice"), 2);
  list.RemoveItem(2);
  EXPECT_FALSE(list.Contains("Alice"));
  EXPECT_FALSE(list.ContainsIgnoringCase("alice"));
  list.Clear();
  EXPECT_FALSE(list.Contains("Bob"));
  EXPECT_FALSE(list.ContainsIgnoringCase("\xC9MILE"));
  list.AddItem("Bob");
  EXPECT_TRUE(list.ContainsIgnoringCase("BOB"));
  EXPECT_EQ(list.IndexOf("Bob"), 0);
}

TEST(ListBoxLookups, EntriesViewComparesAndCopiesAsAVector) {
  ListBox list("List3");
  for (const char* entry : {"a", "b", "c"}) list.AddItem(entry);
  list.RemoveItem(0);
  EXPECT_EQ(list.items(), (Entries{"b", "c"}));
  EXPECT_NE(list.items(), (Entries{"b"}));
  const Entries copy = list.items();
  EXPECT_EQ(copy, (Entries{"b", "c"}));
  EXPECT_EQ(list.items().size(), 2u);
  EXPECT_EQ(list.items()[1], "c");
}

// Whether `list` answers every look-up as a scan of `model` would.
void ExpectLookupsAsScanned(const ListBox& list, const Entries& model, const Entries& probes) {
  for (const std::string& probe : probes) {
    const auto exact = std::find(model.begin(), model.end(), probe);
    const bool any_case = std::any_of(model.begin(), model.end(), [&](const std::string& e) {
      return EqualsIgnoreCase(e, probe);
    });
    ASSERT_EQ(list.Contains(probe), exact != model.end()) << probe;
    ASSERT_EQ(list.IndexOf(probe),
              exact == model.end() ? -1 : static_cast<int>(exact - model.begin()))
        << probe;
    ASSERT_EQ(list.ContainsIgnoringCase(probe), any_case) << probe;
    const bool same_name = std::any_of(model.begin(), model.end(), [&](const std::string& e) {
      return SameScreenName(e, probe);
    });
    ASSERT_EQ(list.ContainsScreenName(probe), same_name) << probe;
  }
}

// Random changes against a plain vector. `eager` is looked up after every change, so its
// indexes exist from the start; `lazy` only now and then, so they are built at random
// moments; both must follow every change after that.
TEST(ListBoxLookups, FollowEveryChangeAsAPlainScanWould) {
  const Entries pool = {"Alice", "ALICE", "alice", "Bob",  "\xE9mile", "\xC9MILE",
                        "",      "x y",   "XY",    "a lice"};
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    ListBox eager;
    ListBox lazy;
    Entries model;
    int selected = -1;
    for (int step = 0; step < 200; ++step) {
      const unsigned what = random() % 100;
      if (what < 45) {
        const std::string& entry = pool[random() % pool.size()];
        eager.AddItem(entry);
        lazy.AddItem(entry);
        model.push_back(entry);
      } else if (what < 80) {
        // Mostly the head, as queues are served; sometimes anywhere, or no entry at all.
        const int count = static_cast<int>(model.size());
        const int i = random() % 2 ? 0 : static_cast<int>(random() % (count + 2)) - 1;
        eager.RemoveItem(i);
        lazy.RemoveItem(i);
        if (i >= 0 && i < count) {
          model.erase(model.begin() + i);
          if (selected == i) {
            selected = -1;
          } else if (selected > i) {
            --selected;
          }
        }
      } else if (what < 82) {
        eager.Clear();
        lazy.Clear();
        model.clear();
        selected = -1;
      } else if (what < 90) {
        selected = model.empty() ? -1 : static_cast<int>(random() % model.size());
        eager.set_list_index(selected);
        lazy.set_list_index(selected);
      } else {
        ExpectLookupsAsScanned(lazy, model, {pool[random() % pool.size()]});
      }
      ASSERT_EQ(eager.items(), model);
      ASSERT_EQ(eager.ListIndex(), selected);
      ExpectLookupsAsScanned(eager, model, pool);
    }
    ASSERT_EQ(lazy.items(), model);
    ASSERT_EQ(lazy.ListIndex(), selected);
    ExpectLookupsAsScanned(lazy, model, pool);
  }
}

}  // namespace
}  // namespace zorv
