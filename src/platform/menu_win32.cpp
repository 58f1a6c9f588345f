/*
 * Implements the menu calls on an HMENU and turns the system's error values into 0, false or an
 * empty string.
 */
#include <windows.h>

#include "platform/menu.h"

namespace platform {

int MenuItemCount(void* menu) {
  if (menu == nullptr) return 0;
  const int count = GetMenuItemCount(static_cast<HMENU>(menu));
  // The system reports failure as -1, which a caller's loop bound should not see.
  return count < 0 ? 0 : count;
}

int MenuItemCommand(void* menu, int index) {
  if (menu == nullptr) return 0;
  const UINT id = GetMenuItemID(static_cast<HMENU>(menu), index);
  // All ones means a submenu or no such item.
  return id == static_cast<UINT>(-1) ? 0 : static_cast<int>(id);
}

bool AppendMenuText(void* menu, int command, const char* text) {
  if (menu == nullptr || text == nullptr) return false;
  return AppendMenuA(static_cast<HMENU>(menu), MF_STRING, static_cast<UINT_PTR>(command), text) != FALSE;
}

std::string MenuItemText(void* menu, int index) {
  if (menu == nullptr) return std::string();
  char buffer[256] = {};
  // Looks the item up by position, not by command id. Text beyond 255 characters is cut to fit the
  // buffer.
  const int length = GetMenuStringA(static_cast<HMENU>(menu), static_cast<UINT>(index), buffer, sizeof buffer, MF_BYPOSITION);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace platform
