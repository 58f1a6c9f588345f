#include "platform/ui_wake.h"

namespace platform {

bool StartUiWake(void (*)()) { return false; }
void StopUiWake() {}
void WakeUiThread() {}

}  // namespace platform
