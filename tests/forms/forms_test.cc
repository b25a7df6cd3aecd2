#include <gtest/gtest.h>

#include "forms/form.h"
#include "forms/list_box.h"
#include "forms/menu_item.h"

namespace zorv {
namespace {

TEST(Form, ControlsAreFoundByTheirDesignerNames) {
  Form server("Server");
  Label& label = server.Add<Label>("Label8");
  label.caption = "Click name to ignore";
  ListBox& list = server.Add<ListBox>("List6");
  EXPECT_EQ(server.FindControl("Label8"), &label);
  EXPECT_EQ(server.FindControl("List6"), &list);
  EXPECT_STREQ(server.FindControl("List6")->kind(), "ListBox");
  EXPECT_EQ(server.FindControl("List7"), nullptr);
}

TEST(Form, MenuItemsAreFoundByNameAndByExactCaption) {
  Form menus("MenuForm");
  MenuItem& settings = menus.AddMenu("menuMail", "Blah");
  MenuItem& lists = settings.AddItem("hhhhhhh", "&Lists");
  MenuItem& min1 = lists.AddItem("min1", "Go out in 1min..");
  settings.AddItem("gjkljk", "-");
  MenuItem& pause = menus.AddMenu("mnupause", "&Blahblah").AddItem("ipause", "Pause");
  EXPECT_EQ(menus.FindMenuItem("min1"), &min1);
  EXPECT_EQ(menus.FindMenuItem("ipause"), &pause);
  EXPECT_EQ(menus.FindMenuItemByCaption("Go out in 1min.."), &min1);
  EXPECT_EQ(menus.FindMenuItemByCaption("go out in 1min.."), nullptr);
  EXPECT_TRUE(menus.FindMenuItem("gjkljk")->is_separator());
}

TEST(MenuItem, ClickRunsTheCommandOnlyWhenEnabled) {
  MenuItem item("gdhdfhdfh", "Rest Server");
  int clicks = 0;
  item.on_click = [&] { ++clicks; };
  item.enabled = false;
  item.Click();
  EXPECT_EQ(clicks, 0);
  item.enabled = true;
  item.Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ListBox, RemovingEntriesKeepsTheSelectionOnItsEntry) {
  ListBox list("List4");
  for (const char* name : {"Alice", "Bob", "Carol"}) list.AddItem(name);
  list.set_list_index(2);
  list.RemoveItem(0);
  EXPECT_EQ(list.Text(), "Carol");
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), -1);
  list.RemoveItem(5);  // no such entry
  EXPECT_EQ(list.items(), (std::vector<std::string>{"Bob"}));
  EXPECT_EQ(list.List(3), "");
  list.set_list_index(7);
  EXPECT_EQ(list.ListIndex(), -1);
}

}  // namespace
}  // namespace zorv
