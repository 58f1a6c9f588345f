// The desktop's opener (xdg-open) in a process of its own, started without a shell so the address
// is one argument whatever it holds. The opener runs in a grandchild that is handed to init, so the
// host never has to reap it and never waits for the browser.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/browser_os.h"

namespace platform {

bool StartBrowser(const std::string& url) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t opener = fork();
    if (opener == 0) {
      char program[] = "xdg-open";
      char* const argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
      execvp(program, argv);
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
