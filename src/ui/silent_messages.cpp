// The silence that remote commands run under; ShowWindowMessage asks for it before opening a box.
#include "ui/window_hooks.h"

namespace {
int g_silentMessageScopes = 0;  // user-interface thread only
}  // namespace

ScopedSilentMessages::ScopedSilentMessages() { ++g_silentMessageScopes; }
ScopedSilentMessages::~ScopedSilentMessages() { --g_silentMessageScopes; }
bool WindowMessagesSilenced() { return g_silentMessageScopes > 0; }
