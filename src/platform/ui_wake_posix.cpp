/*
 * Implements the wake as no-ops, so callers need no platform branches.
 */
#include "platform/ui_wake.h"

namespace platform {

UiWake::~UiWake() = default;
bool UiWake::Start(std::function<void()>) { return false; }
void UiWake::Stop() {}
void UiWake::Wake() {}

}  // namespace platform
