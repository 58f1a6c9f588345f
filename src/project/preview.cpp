/*
 * Opening, freeing, starting and stopping each test their own host function, so a missing one
 * gives null, false or no action.
 */
#include "project/preview.h"

#include "host/host_api.h"

bool PreviewsAvailable() { return g_countInAvailable; }

PCM_source* OpenPreviewSource(const char* path) {
  return g_host.PCM_Source_CreateFromFile != nullptr ? g_host.PCM_Source_CreateFromFile(path) : nullptr;
}

void ClosePreviewSource(PCM_source* source) {
  if (g_host.PCM_Source_Destroy != nullptr) g_host.PCM_Source_Destroy(source);
}

// Zero flags and zero measure alignment start the sound without waiting for a bar line.
bool StartPreview(preview_register_t* preview) {
  return g_host.PlayPreviewEx != nullptr && g_host.PlayPreviewEx(preview, 0, 0.0) != 0;
}

void EndPreview(preview_register_t* preview) {
  if (g_host.StopPreview != nullptr) g_host.StopPreview(preview);
}
