// The commands a remote may send are the protocol's table (remote/protocol.h): the tool checks what
// it is asked to send against it, so a mistyped name or key is reported instead of being ignored
// silently by the module. This adds what the tool shows of the table.
#pragma once

#include <string>

#include "remote/protocol.h"

namespace remote_tool {

// One line per command: the name and its arguments as key=TYPE.
std::string DescribeCommands();

}  // namespace remote_tool
