// Puts every module-wide object back to its initial value, as a freshly loaded module has it.
// Tests run the module in-process, so one test must not see what the previous one left behind.
#pragma once

void ResetModuleState();
