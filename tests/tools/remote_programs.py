"""What the remote tools' tests share beyond the programs themselves: finding the instance of the
test's own project by discovery."""

import re
import time


INSTANCE_LINE = re.compile(r'^"(.*)" on (.*) at (\d+\.\d+\.\d+\.\d+):(\d+) \(instance ([0-9A-F]{16})\)$')


def discover_own_port(programs, project_name):
    """Asks on 127.0.0.1 until this test's instance answers (another test's instance may share the
    discovery port for a while); returns its TCP port."""
    deadline = time.monotonic() + programs.timeout
    answers = []
    while time.monotonic() < deadline:
        code, out, err = programs.run_remote("discover", "--host", "127.0.0.1")
        for line in out.splitlines():
            match = INSTANCE_LINE.match(line)
            if match is None:
                raise AssertionError("discover printed %r" % line)
            if match.group(1) == project_name and match.group(3) == "127.0.0.1":
                return int(match.group(4))
            answers.append(line)
        if code != 0:
            answers.append(err.strip())
    raise AssertionError("the instance of %r never answered; answers: %r" % (project_name, answers[-5:]))
