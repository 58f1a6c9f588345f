/*
 * Supplies a timer callback whose empty body changes nothing.
 */
#include "host/timer.h"

void TimerCallback() {}
