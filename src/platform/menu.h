// The few menu operations the Extensions-menu hook needs. On Windows the handle is an HMENU; elsewhere
// the host hands the module a MenuModel.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The host's menu where there is no native menu system.
struct MenuModel {
  struct Item {
    int command = 0;
    std::string text;
  };
  std::vector<Item> items;
};

int MenuItemCount(void* menu);
// Command id of item `index`; 0 for separators and submenus.
int MenuItemCommand(void* menu, int index);
bool AppendMenuText(void* menu, int command, const char* text);
// Text of item `index` (empty when none).
std::string MenuItemText(void* menu, int index);

}  // namespace platform
