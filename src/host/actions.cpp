/*
 * Supplies the action table and the per-action command ids and key-binding records, which start
 * zeroed, so ShowWindowCommandId yields 0 until an id is stored. The action hook claims no command
 * and the menu hook leaves the menu as it is.
 */
#include "host/actions.h"

const ActionInfo kActions[kActionCount] = {
    {"Gigbolt_ShowWindow", "KESTRYL: Show/Hide Window"},
    {"Gigbolt_ShowSetlist", "Gigbolt: Show Setlist"},
    {"Gigbolt_EnginePlayCurrent", "Gigbolt: Engine Play Current"},
    {"Gigbolt_EnginePlayNext", "Gigbolt: Engine Play Next"},
    {"Gigbolt_EngineStop", "Gigbolt: Engine Stop"},
    {"Gigbolt_StartShow", "Gigbolt: Start Show"},
    {"Gigbolt_EndShow", "Gigbolt: End Show"},
    {"Gigbolt_ShowState", "Gigbolt: Show State"},
};

int g_actionCommandIds[kActionCount] = {};
gaccel_register_t g_actionAccels[kActionCount] = {};

int ShowWindowCommandId() { return g_actionCommandIds[static_cast<int>(ActionId::ShowWindow)]; }

bool ActionHook(int command, int flag) {
  (void)command;
  (void)flag;
  // False tells the host that the command was not handled here.
  return false;
}

void MenuHook(const char* menuId, void* menu, int flag) {
  (void)menuId;
  (void)menu;
  (void)flag;
}
