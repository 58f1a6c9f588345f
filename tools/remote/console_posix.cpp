/*
 * Treats standard output as redrawable when it is a terminal whose TERM is set and not "dumb".
 */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tools/remote/console.h"

namespace remote_tool {

bool PrepareConsole() {
  if (isatty(STDOUT_FILENO) == 0) return false;
  const char* term = getenv("TERM");
  return term != nullptr && strcmp(term, "dumb") != 0;
}

}  // namespace remote_tool
