// Sounds of the module's own played through the host's preview mixer, beside the project (the
// count-in click). A host without previews plays none: every call then does nothing.
#pragma once

#include "host/host_abi.h"

// True when the host gives everything a preview needs (opening a file, playing, stopping, freeing).
bool PreviewsAvailable();

// A source reading the sound file at `path`; null when the host cannot open it.
PCM_source* OpenPreviewSource(const char* path);
void ClosePreviewSource(PCM_source* source);

// Starts playing `preview`; the host reads the record, under its lock, until EndPreview returns.
// False when it did not start: the host then never kept the record.
bool StartPreview(preview_register_t* preview);
void EndPreview(preview_register_t* preview);
