// The phone page's share of the ready check and the show report, gathered with the state.
#pragma once

#include "app/interface_state.h"
#include "remote/state_message.h"
#include "show/show_clock.h"

// The ready check only while the show is PREPARED, the report only once it is FINISHED: what the
// page shows at other times is left empty, so nothing is sent for it.
void GatherBookends(const InterfaceState& ui, ShowStatus status, StateBookends& bookends);
