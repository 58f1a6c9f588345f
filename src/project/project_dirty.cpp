/*
 * Null selects the current project; a host without the call is skipped.
 */
#include "project/project_dirty.h"

#include "host/host_api.h"

void MarkCurrentProjectDirty() {
  if (g_host.MarkProjectDirty != nullptr) g_host.MarkProjectDirty(nullptr);
}
