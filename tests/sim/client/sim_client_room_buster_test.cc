#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client_world.h"
#include "mail_steps.h"
#include "sim/client/sim_client.h"

namespace zorv::sim::testing {
namespace {

constexpr const char* kPrefix = "aol://2719:2-2-";

// Plants a favourite place the way the room buster does, and waits for the save.
void PlantFavorite(ClientDriver& d, const std::string& name, const std::string& link) {
  d.RunMenu("&Go To", "Edit Go To Menu");
  const Hwnd editor = d.WaitForTopLevel("_AOL_Modal", "Favorite Places");
  ASSERT_NE(editor, kNoWindow);
  const Hwnd save = d.ChildByClass(editor, "_AOL_Button");
  const Hwnd entry = d.ChildByClass(editor, "_AOL_Edit");
  d.SetText(entry, name);
  d.SetText(d.Next(entry), link);
  d.windows().SendMessage(save, kWmLButtonDown, 13, 0);
  d.windows().SendMessage(save, kWmLButtonUp, 13, 0);
  ASSERT_TRUE(d.WaitFor([&] { return !d.windows().IsWindow(editor); }));
}

TEST(SimClientRoomBusterTest, SavedEntryReplacesTheFirstFavourite) {
  ClientWorld w{ClientTestScenario()};
  PlantFavorite(w.driver, "Jalo", std::string(kPrefix) + "vip");
  const auto go_to = w.driver.MenuItems("&Go To");
  const auto first = std::find(go_to.begin(), go_to.end(), "Jalo\tCtrl+1");
  ASSERT_NE(first, go_to.end());
  EXPECT_EQ(*(first + 1), "Discover AOL\tCtrl+2");
  EXPECT_EQ(std::count(go_to.begin(), go_to.end(), "New Services\tCtrl+1"), 0);
  EXPECT_EQ(w.client().favorites()[0].link, "aol://2719:2-2-vip");
  EXPECT_EQ(w.client().favorites().size(), 10u);
}

TEST(SimClientRoomBusterTest, FullPrivateRoomRefusesThenLetsIn) {
  ClientWorld w{ClientTestScenario()};
  ClientDriver& d = w.driver;
  const Hwnd lobby = d.Parent(d.ChildByClass(d.Frame(), "_AOL_Listbox"));
  d.Close(lobby);
  EXPECT_EQ(w.service().operator_room(), std::nullopt);
  PlantFavorite(d, "Jalo", std::string(kPrefix) + "vip");

  // "vip" is full for two attempts; each refusal is a box the buster closes.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(d.RunMenu("&Go To", "Jalo"));
    const Hwnd box = d.WaitForTopLevel("#32770", "america Online");
    ASSERT_NE(box, kNoWindow);
    EXPECT_EQ(MessageBoxText(d), kRoomFullText);
    EXPECT_EQ(d.ChildByClass(d.Frame(), "_AOL_Listbox"), kNoWindow);
    d.Close(box);
  }
  EXPECT_EQ(w.service().PrivateRoomRefusalsLeft("vip"), 0);
  ASSERT_TRUE(d.RunMenu("&Go To", "Jalo"));
  ASSERT_TRUE(d.WaitFor([&] { return d.ChildByClass(d.Frame(), "_AOL_Listbox") != kNoWindow; }));
  const Hwnd room = d.Parent(d.ChildByClass(d.Frame(), "_AOL_Listbox"));
  EXPECT_EQ(d.Text(room), "vip");
  EXPECT_EQ(w.service().operator_room(), "vip");
  EXPECT_EQ(w.MemberAt(0), "ZorvBot");
  EXPECT_EQ(w.MemberAt(1), "");
  EXPECT_EQ(d.TopLevel("#32770", "America Online"), kNoWindow);
  // Members of the lobby are not heard here.
  w.service().MemberSays("Alice", "hello?");
  EXPECT_TRUE(w.service().room_lines().empty());
}

TEST(SimClientRoomBusterTest, EnteringAPrivateRoomClosesTheOldRoom) {
  ClientWorld w{ClientTestScenario()};
  ClientDriver& d = w.driver;
  const Hwnd lobby = d.Parent(d.ChildByClass(d.Frame(), "_AOL_Listbox"));
  PlantFavorite(d, "Jalo", std::string(kPrefix) + "Den of Nod");  // unknown: free
  d.RunMenu("&Go To", "Jalo");
  ASSERT_TRUE(d.WaitFor([&] { return !w.windows().IsWindow(lobby); }));
  EXPECT_EQ(d.Text(d.Parent(d.ChildByClass(d.Frame(), "_AOL_Listbox"))), "Den of Nod");
  EXPECT_EQ(w.service().operator_room(), "Den of Nod");

  // Back to the lobby, where the operator comes in last.
  w.client().OpenRoom();
  EXPECT_EQ(w.service().operator_room(), "Lobby 12");
  EXPECT_EQ(w.MemberAt(3), "ZorvBot");
}

TEST(SimClientRoomBusterTest, KeywordWindowGoesToALink) {
  ClientWorld w{ClientTestScenario()};
  ClientDriver& d = w.driver;
  ASSERT_TRUE(d.RunMenu("&Go To", "Keyword..."));
  const Hwnd keyword = d.WaitForChild("Keyword");
  d.SetText(d.ChildByClass(keyword, "_AOL_Edit"), std::string(kPrefix) + "quiet");
  d.Click(d.ChildByTitle(keyword, "Go"));
  ASSERT_TRUE(d.WaitFor([&] { return w.service().operator_room() == "quiet"; }));
  EXPECT_FALSE(w.windows().IsWindow(keyword));
}

}  // namespace
}  // namespace zorv::sim::testing
