/*
 * Implements the menu calls on a MenuModel passed as an untyped pointer. The cast is unchecked, so
 * a non-null handle must point to a MenuModel.
 */
#include "platform/menu.h"

namespace platform {

namespace {
MenuModel* AsModel(void* menu) { return static_cast<MenuModel*>(menu); }
// Guards both item readers: a null menu, a negative index or one past the end gives 0 or an empty
// text.
bool InRange(void* menu, int index) {
  return menu != nullptr && index >= 0 && index < static_cast<int>(AsModel(menu)->items.size());
}
}  // namespace

int MenuItemCount(void* menu) { return menu != nullptr ? static_cast<int>(AsModel(menu)->items.size()) : 0; }

int MenuItemCommand(void* menu, int index) {
  return InRange(menu, index) ? AsModel(menu)->items[static_cast<std::size_t>(index)].command : 0;
}

bool AppendMenuText(void* menu, int command, const char* text) {
  if (menu == nullptr || text == nullptr) return false;
  AsModel(menu)->items.push_back(MenuModel::Item{command, text});
  return true;
}

std::string MenuItemText(void* menu, int index) {
  return InRange(menu, index) ? AsModel(menu)->items[static_cast<std::size_t>(index)].text : std::string();
}

}  // namespace platform
