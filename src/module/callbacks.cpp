#include "module/callbacks.h"

namespace {

// User-interface thread only; callbacks nest when a host call made inside one calls another.
int g_depth = 0;

}  // namespace

InCallback::InCallback() { ++g_depth; }
InCallback::~InCallback() { --g_depth; }

bool InsideCallback() { return g_depth != 0; }
