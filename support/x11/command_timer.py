# SPDX-License-Identifier: GPL-3.0-or-later
"""Times one command of a program on a real X server as a person meets it, for scripts/bench-x11:
from the Return that accepts the key prompt to the result shown and the program idle again.

  command_timer.py time PID NAME [QUIET_MS]
      With the key typed into the prompt, waits for the process to be idle (no CPU used for
      100 ms), reads the start and length of the text object NAME through the accessibility bus,
      presses Return, and watches the CPU time of each of the process's threads
      (/proc/PID/task/*/schedstat, in nanoseconds) every 2 ms. The command is done at the end of
      the last CPU use before QUIET_MS (250 unless given) with none, once the text object's start
      or length differs from before; the object is read only after such a quiet stretch, so that
      reading it takes nothing from the command. Prints one line: the milliseconds from the
      Return to done, the CPU milliseconds the process used in between, and its minor page
      faults in between (/proc/PID/stat, field 10).
  command_timer.py time-key PID NAME KEY
      The same, pressing KEY (as xdotool names it, ctrl+v for a paste) in place of the Return.
  command_timer.py wait-length NAME LENGTH
      Waits until the text object NAME holds LENGTH characters, as the accessibility bus counts
      them (a line break one), as a paste arrives.
  command_timer.py state NAME
      Prints the length of the text object NAME and its first characters, as Python writes a
      string.

"Idle" as no CPU at all: a cursor blink (every 500 ms) costs a fraction of a millisecond and
comes after the command's own work, whose last use of the processor ends the time; the text
object shows that this work was the command's and not a pause before it.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi  # noqa: E402  (beside this file)

POLL = 0.002
TIMEOUT = 300.0


def cpu_ns(pid, seen):
    """The CPU time of the process's threads, each thread's highest figure kept in seen, so that
    a thread that ends keeps counting."""
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        raise atspi.Failure(f"the process {pid} has ended")
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as stat:
                used = int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError, ValueError, IndexError):
            continue
        if used > seen.get(tid, 0):
            seen[tid] = used
    return sum(seen.values())


def minor_faults(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command may hold spaces and parentheses: the fields follow the last ")".
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[7])  # field 10 of the whole line


def wait_quiet(pid, seen, quiet, deadline):
    """Polls until the process has used no CPU for quiet seconds; returns the monotonic time of
    its last CPU use seen."""
    used = cpu_ns(pid, seen)
    last = time.monotonic()
    while True:
        time.sleep(POLL)
        now = time.monotonic()
        now_used = cpu_ns(pid, seen)
        if now_used != used:
            used, last = now_used, now
        elif now - last >= quiet:
            return last
        if now > deadline:
            raise atspi.Failure(f"the process {pid} did not become idle within {TIMEOUT:.0f} s")


def text_state(name):
    area = atspi.wait_for(f"the text object '{name}'", lambda: atspi.text_object(name))
    text = area.queryText()
    count = text.characterCount
    return count, text.getText(0, min(count, 64))


def time_command(pid, name, quiet, key):
    seen = {}
    deadline = time.monotonic() + TIMEOUT
    wait_quiet(pid, seen, 0.1, deadline)
    before = text_state(name)
    wait_quiet(pid, seen, 0.1, deadline)
    cpu_before, faults_before = cpu_ns(pid, seen), minor_faults(pid)
    pressed = time.monotonic()
    subprocess.run(["xdotool", "key", key], check=True)
    while True:
        done = wait_quiet(pid, seen, quiet, deadline)
        cpu_done, faults_done = cpu_ns(pid, seen), minor_faults(pid)
        if text_state(name) != before:
            break
        if time.monotonic() > deadline:
            raise atspi.Failure(f"'{name}' did not change within {TIMEOUT:.0f} s of {key}")
    print(f"{(done - pressed) * 1000:.1f} {(cpu_done - cpu_before) / 1e6:.1f} "
          f"{faults_done - faults_before}")
    return 0


def main(arguments):
    command, arguments = arguments[0], arguments[1:]
    if command == "time":
        quiet = (int(arguments[2]) if len(arguments) > 2 else 250) / 1000.0
        return time_command(int(arguments[0]), arguments[1], quiet, "Return")
    if command == "time-key":
        return time_command(int(arguments[0]), arguments[1], 0.25, arguments[2])
    if command == "wait-length":
        name, length = arguments[0], int(arguments[1])
        atspi.wait_for(f"'{name}' to hold {length} characters",
                       lambda: text_state(name)[0] == length, timeout=TIMEOUT)
        return 0
    if command == "state":
        count, head = text_state(arguments[0])
        print(count, repr(head))
        return 0
    raise atspi.Failure(f"unknown command '{command}'")


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except atspi.Failure as failure:
        print(f"command_timer: {failure}", file=sys.stderr)
        sys.exit(1)
