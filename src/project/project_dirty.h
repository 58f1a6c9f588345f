// Tells the host the current project has unsaved changes, so that closing it asks to save them.
#pragma once

void MarkCurrentProjectDirty();
