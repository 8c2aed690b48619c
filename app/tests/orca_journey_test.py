# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the program from the keyboard with the Orca screen reader running, and checks what Orca
says, from the lines "SPEECH OUTPUT" of its debug log (speech itself needs no speech server for
that): run by orca_journey_test.sh, with the program already started on the bus, and by
orca_wayland_journey_test.sh, with the program on Wayland (weston in the X server, which
xdotool types into) and its protocol log in PROTOCOL_LOG.

  orca_journey_test.py LOG [--wayland PROTOCOL_LOG]

Orca is heard to say, in turn: the text area when the program starts; the letter BackSpace
removes, not "space"; the digit under the cursor when the cursor moves back over the key typed
into the prompt; the text area and its whole new text, from its first letter, after Codificar and
after Decodificar, and never a part of that text cut short at its start or its end; the logo and
the help text after Ver Ayuda; and never a block list.

Orca runs in a process namespace of its own, so that it starts beside a screen reader the user
already runs (Orca ends at once where it finds another Orca of the same user among the processes
it sees), and so that it and whatever it starts end together with it.
"""

import os
import pty
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "support", "x11"))

import atspi  # noqa: E402
import pyatspi  # noqa: E402
import wayland_session  # noqa: E402

try:  # Orca 43's names of characters; from Orca 48 on the speech server names them.
    from orca import chnames  # noqa: E402
except ImportError:
    chnames = None

# Orca takes some seconds to start on a loaded machine; a phrase comes within a second otherwise,
# and within these on a busy machine with two cores, where Orca answers the toolkit's key events
# late.
STARTUP = 90.0
HEARD_WITHIN = 60.0


def isolated(command):
    """The command run in a process namespace of its own (with a /proc of its own, where it is
    the first process), ended at once, with all it started, when the unshare that runs it ends.
    Without root, a user namespace in which the user is themself makes that allowed. None where
    the system allows neither."""
    prefix = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        prefix[1:1] = ["--user", "--map-current-user"]
    trial = subprocess.run([*prefix, "true"], stdin=subprocess.DEVNULL,
                           capture_output=True, text=True)
    if trial.returncode != 0:
        print(f"note: no process namespace for Orca ({trial.stderr.strip()})")
        return None
    return [*prefix, *command]


def other_orca_runs():
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          capture_output=True).returncode == 0


class Orca:
    """Orca, started on the session's buses, and what it says, line by line. Its debug log goes
    to a terminal of its own, where Python writes each line as it comes (to a file or a pipe it
    would hold the lines back), and from there into the file LOG as well."""

    def __init__(self, log_path):
        self.said = []
        self.lines = []
        self.log = open(log_path, "w", encoding="utf-8")
        master, slave = pty.openpty()
        # Its settings in memory; and no speech server: the one Orca would start (through
        # speech-dispatcher's spawn command, which SPEECHD_CMD replaces by one that does not
        # exist) would outlive the test, and what Orca says is in its log either way.
        environment = {**os.environ, "GSETTINGS_BACKEND": "memory",
                       "SPEECHD_CMD": log_path + ".no-speech-server"}
        command = ["orca", "--debug-file", "/dev/stdout"]
        wrapped = isolated(command)
        if wrapped is None and other_orca_runs():
            raise atspi.Failure("another Orca runs for this user, and without a process "
                                "namespace this one cannot start beside it")
        self.isolated = wrapped is not None
        self.process = subprocess.Popen(
            wrapped or command, stdin=subprocess.DEVNULL, stdout=slave,
            stderr=subprocess.STDOUT, env=environment)
        os.close(slave)
        # For the shell script, which ends Orca (or the unshare it runs in, which ignores
        # SIGTERM) if this script is ended before it could.
        with open(log_path + ".pid", "w", encoding="ascii") as pid:
            pid.write(f"{self.process.pid}\n")
        self.master = master
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:  # Orca has ended and its terminal closed.
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                text = line.decode("utf-8", "replace").rstrip("\r")
                self.log.write(text + "\n")
                self.lines.append(text)
                marker = "SPEECH OUTPUT: '"
                if marker in text:
                    # The phrase, without the voice settings Orca writes after it.
                    spoken = re.match(r"(.*?)' ?[\[{]", text.split(marker, 1)[1] + "'{")
                    self.said.append(spoken.group(1).strip())

    def mark(self):
        return len(self.said)

    def hears(self, what, phrase, since, timeout=HEARD_WITHIN, description=None):
        """Waits until Orca has said the phrase (exactly, but for the spaces and full stop it
        ends with) since the mark; fails with what it said instead. For an object's name and role
        with its description given: Orca 43 (Debian 12) says the description in a phrase of its
        own, Orca 48 (Debian 13) in the same phrase, after the name and role; the phrase followed
        by the description counts too, whole or up to its first line break, where Orca's log
        line ends. A tuple of phrases: any one of them."""
        deadline = time.monotonic() + timeout
        forms = {alternative.strip().rstrip(".")
                 for alternative in ((phrase,) if isinstance(phrase, str) else phrase)}
        wanted = " or ".join(sorted(forms))
        if description:
            forms |= {f"{form} {part.strip()}".rstrip(".") for form in set(forms)
                      for part in (description, description.split("\n", 1)[0])}
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                # Orca also ends at once where another Orca of the same user runs.
                raise atspi.Failure(f"{what}: Orca ended with status {self.process.returncode}; "
                                    f"the end of its log: {self.lines[-5:]}")
            if any(said.rstrip(".") in forms for said in self.said[since:]):
                print(f"ok: {what}: Orca says {wanted!r}")
                return
            time.sleep(0.05)
        raise atspi.Failure(f"{what}: Orca did not say {wanted!r}; it said "
                            f"{self.said[since:][-12:]}")

    def never_cuts_short(self, what, text, since):
        """Fails if Orca has said, since the mark, a part of the text cut short at its start or
        its end (a letter lost at either end of what a change reports)."""
        whole = text.strip()
        for said in self.said[since:]:
            part = said.rstrip(".").strip()
            if len(part) > 1 and part != whole and (whole.endswith(part) or
                                                    whole.startswith(part)):
                raise atspi.Failure(f"{what}: Orca said {said!r}, {whole!r} cut short")
        print(f"ok: {what}: Orca never says it cut short")

    def says_once_after(self, what, phrase, before, since):
        """Fails unless Orca has said the phrase once since the mark, and the phrase before
        it first."""
        wanted, first = phrase.strip().rstrip("."), before.strip().rstrip(".")
        said = [part.strip().rstrip(".") for part in self.said[since:]]
        times = said.count(wanted)
        if times != 1:
            raise atspi.Failure(f"{what}: Orca said {phrase!r} {times} times: {said}")
        if first not in said[:said.index(wanted)]:
            raise atspi.Failure(f"{what}: Orca said {phrase!r} before {before!r}: {said}")
        print(f"ok: {what}: Orca says {phrase!r} once, after {before!r}")

    def heard(self, what, since):
        """Says on the output what Orca has said since the mark, for the report."""
        print(f"heard: {what}: Orca said {self.said[since:]}")

    def quiet(self, seconds=1.0, longest=HEARD_WITHIN):
        """Waits until Orca has said nothing for the given time (longest at most): it takes the
        keys in turn with the events it reads, and a key pressed while it still speaks of the
        last step may wait behind them."""
        deadline = time.monotonic() + longest
        count, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            if len(self.said) != count:
                count, since = len(self.said), time.monotonic()
            elif time.monotonic() - since >= seconds:
                return
            time.sleep(0.05)

    def stop(self):
        if self.isolated:
            # unshare ignores SIGTERM while it waits for Orca; its end kills Orca and all Orca
            # started, which is all there is to end.
            self.process.kill()
        else:
            self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(timeout=5)
        self.log.close()


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def held(chord, meanwhile):
    """Holds the chord's modifiers down, taps its last key, does meanwhile, and then lets the
    modifiers go (the last key held would repeat)."""
    *modifiers, key = chord
    subprocess.run(["xdotool", "keydown", "--delay", "60", *modifiers], check=True)
    try:
        keys(key)
        meanwhile()
    finally:
        subprocess.run(["xdotool", "keyup", "--delay", "60", *reversed(modifiers)], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


MAIN = "Zarvento :: Ulbera"


class X11:
    """The program's windows as the X server has them."""

    def activate(self):
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{MAIN}$"],
                                check=True, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)

    def dialog_shown(self, title):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                              capture_output=True).returncode == 0

    def layout(self, name):
        subprocess.run(["setxkbmap", name], check=True)

    def point_on(self, accessible):
        """The middle of the object on the X screen, where the bus says it lies."""
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2


class Wayland:
    """The program's windows on weston, which is a window of the X server: there the program
    has no X window; the keyboard goes to it through weston's window, and which of its windows
    has it is read from its protocol log."""

    def __init__(self, protocol_log):
        self.log = protocol_log

    def focus(self):
        windows = wayland_session.Windows()
        for entry in wayland_session.protocol(self.log):
            windows.follow(*entry)
        return windows.title.get(windows.keyboard, "")

    def keymaps(self):
        return sum(1 for interface, _, message, _ in wayland_session.protocol(self.log)
                   if interface == "wl_keyboard" and message == "keymap")

    def activate(self):
        # weston's window takes the X focus, and weston gives the keyboard to the program's
        # window, which then gives it to one of its controls (wayland_session.py).
        weston = subprocess.run(["xdotool", "search", "--onlyvisible", "--class",
                                 "^Weston Compositor$"], check=True, capture_output=True,
                                text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", weston], check=True)
        atspi.wait_for(f"the window '{MAIN}' to have the keyboard", lambda: self.focus() == MAIN)
        try:
            wayland_session.focused_within(MAIN)
        except wayland_session.Failure as failure:
            raise atspi.Failure(str(failure)) from None

    def dialog_shown(self, title):
        return atspi.dialog(title) is not None

    def layout(self, name):
        # weston takes the X server's layout, and tells its clients the new keymap.
        before = self.keymaps()
        subprocess.run(["setxkbmap", name], check=True)
        atspi.wait_for(f"weston to give the program the layout '{name}'",
                       lambda: self.keymaps() > before)

    def pointer_events(self):
        """What weston told the program of the pointer, in turn (wl_pointer enter, motion and
        leave): for each, the title of the window it is on ("" after a leave) and the place on
        its surface (None after a leave)."""
        windows = wayland_session.Windows()
        events, on = [], None
        for interface, number, message, arguments in wayland_session.protocol(self.log):
            windows.follow(interface, number, message, arguments)
            if interface != "wl_pointer" or message not in ("enter", "motion", "leave"):
                continue
            if message == "enter":
                surfaces = [n for kind, n in wayland_session.objects(arguments)
                            if kind == "wl_surface"]
                on = surfaces[0] if surfaces else None
            if message == "leave" or on is None:
                on = None
                events.append(("", None))
                continue
            # The last two numbers are the place, in fixed point ("12.000000").
            place = re.findall(r"-?\d+\.\d+", arguments)[-2:]
            events.append((windows.title.get(on, ""), tuple(round(float(n)) for n in place)))
        return events

    def point_on(self, accessible):
        """The middle of the object on the X screen. On Wayland the program does not know where
        weston put its window (the bus gives the object's place within the window): the pointer
        crosses weston's window along a line, and where weston says it is on the program's window
        places the window on that line's axis."""
        geometry = dict(re.findall(r"(\w+)=(\d+)", subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$",
             "getwindowgeometry", "--shell"], check=True, capture_output=True, text=True).stdout))
        left, top = int(geometry["X"]), int(geometry["Y"])
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])

        def crossing(before, points, beyond):
            """Moves the pointer from the point before, off weston's window, through
            the points and then off it again, and gives the places on the program's window
            weston told of meanwhile. weston follows the X pointer only from when it comes onto
            its window."""
            since = len(self.pointer_events())
            for x, y in [before, *points]:
                subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
            subprocess.run(["xdotool", "mousemove", *map(str, beyond)], check=True)
            # Off weston's window, the pointer leaves the program's window: once weston has
            # said so, it has told of every point before.
            events = atspi.wait_for(
                "weston to tell the pointer crossing the program's window",
                lambda: (e := self.pointer_events()[since:]) and e[-1][0] == "" and
                any(title == MAIN for title, _ in e) and e)
            return [place for title, place in events if title == MAIN]

        # weston puts a new window anywhere on its output; one of the program's size, more than
        # half the output's width and height, always crosses both of the output's middle lines.
        middle_y, middle_x = top + height // 2, left + width // 2
        across = crossing((left - 8, middle_y),
                          [(x, middle_y) for x in range(left, left + width, 16)],
                          (left + width + 8, middle_y))
        down = crossing((middle_x, top - 8),
                        [(middle_x, y) for y in range(top, top + height, 16)],
                        (middle_x, top + height + 8))
        origin = middle_x - down[0][0], middle_y - across[0][1]
        extents = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        # Qt draws a frame around the window's contents on its surface (a few pixels to the
        # left, tens above): the point falls that much up and to the left of the middle,
        # within the object.
        middle = extents.x + extents.width // 2, extents.y + extents.height // 2
        target = origin[0] + middle[0], origin[1] + middle[1]
        since = len(self.pointer_events())
        subprocess.run(["xdotool", "mousemove", *map(str, target)], check=True)
        atspi.wait_for(f"weston to tell the pointer at {middle} on the program's window",
                       lambda: (MAIN, middle) in self.pointer_events()[since:])
        return target


def orca_release():
    """Orca's major version, as "orca --version" gives it."""
    found = re.search(r"(\d+)\.", subprocess.run(["orca", "--version"], capture_output=True,
                                                   text=True).stdout)
    return int(found.group(1)) if found else 0


def key_field():
    """The key prompt's editable text, once it shows, or None."""
    prompt = atspi.dialog("Clave")
    for accessible in atspi.descendants(prompt) if prompt else ():
        if accessible.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT):
            return accessible
    return None


def journey(orca, session):
    orca.hears("the program's window", "Mensaje text", 0, timeout=STARTUP)
    session.activate()
    orca.quiet()
    orca.heard("the program's window", 0)
    type_text("Buenos dias")
    orca.quiet()
    mark = orca.mark()
    keys("BackSpace")
    orca.hears("BackSpace", "s", mark)
    orca.quiet()
    orca.heard("BackSpace", mark)

    for item, result in (("Codificar", "esui d  aoBn"), ("Decodificar", "Buenos dia  ")):
        orca.quiet()
        mark = orca.mark()
        atspi.choose_menu_item("Archivo", item)
        atspi.wait_for("the key prompt 'Clave'", lambda: session.dialog_shown("Clave"))
        orca.hears(f"{item}'s prompt", "Clave dialog", mark)
        prompt = mark
        # As a person waits to hear the field before typing, and to have typed before moving back.
        field = atspi.wait_for(f"{item}: the key prompt's field", key_field)
        atspi.wait_for(f"{item}: the key prompt's field to have the focus",
                       lambda: atspi.states(field).contains(pyatspi.STATE_FOCUSED))
        type_text("362514")
        atspi.wait_for(f"{item}: the key typed into the field",
                       lambda: field.queryText().characterCount == 6)
        # Orca, running behind, reads the cursor where it is as it takes up the last digit: had
        # Left come first, Orca would take the cursor's move for one it already knew.
        orca.quiet()
        orca.heard(f"{item}: the prompt and the key typed", prompt)
        mark = orca.mark()
        keys("Left")
        orca.hears(f"{item}: the key read back", "4", mark)
        orca.quiet()
        orca.heard(f"{item}: Left in the key", mark)
        keys("End")
        mark = orca.mark()
        keys("Return")
        orca.hears(f"{item}: back in the text area", "Mensaje text", mark)
        orca.hears(f"{item}: the whole new text", result, mark)
        orca.quiet()
        orca.heard(f"{item}: Return", mark)
        orca.never_cuts_short(f"{item}: the new text", result, mark)
        orca.says_once_after(f"{item}: the new text", result, "Mensaje text", mark)

    # Undo and redo across Decodificar, each chord held until Orca has spoken, as a person holds
    # the keys for a moment: Orca judges a change by the keys down when it takes the change up.
    # From Orca 48 on, an undo or a redo by its keys (Ctrl+Y among them) is spoken as "undo" or
    # "redo" alone, by Orca's own rule, which speaks no text they insert: there the text that came
    # back is read from the bus instead, as Orca reads it on moving over it.
    says_text = orca_release() < 48
    undo_heard = ["undo", "esui d  aoBn"] if says_text else ["undo"]
    for what, chord, heard, text in (
            ("Ctrl+Z of Decodificar", ["ctrl", "z"], undo_heard, "esui d  aoBn"),
            ("Ctrl+Y of Decodificar", ["ctrl", "y"],
             ["Buenos dia  "] if says_text else ["redo"], "Buenos dia  "),
            ("Ctrl+Z again", ["ctrl", "z"], undo_heard, "esui d  aoBn"),
            ("Ctrl+Shift+Z of Decodificar", ["ctrl", "shift", "z"],
             ["redo", "Buenos dia  "] if says_text else ["redo"], "Buenos dia  "),
    ):
        orca.quiet()
        mark = orca.mark()
        held(chord, lambda: [orca.hears(what, phrase, mark) for phrase in heard])
        orca.quiet()
        orca.heard(what, mark)
        area = atspi.text_object("Mensaje")
        atspi.wait_for(f"{what}: the area to hold {text!r}", lambda: atspi.text_of(area) == text)
        orca.never_cuts_short(what, text, mark)

    # The context menu's redo: the menu closes, and the focus comes back to the area with its
    # new text.
    orca.quiet()
    mark = orca.mark()
    held(["ctrl", "z"], lambda: orca.hears("Ctrl+Z before Rehacer", undo_heard[-1], mark))
    orca.quiet()
    orca.heard("Ctrl+Z before Rehacer", mark)
    mark = orca.mark()
    x, y = session.point_on(atspi.text_object("Mensaje"))
    atspi.choose_context_menu_item("Rehacer", str(x), str(y))
    orca.hears("the context menu's Rehacer", "Buenos dia  ", mark)
    orca.quiet()
    orca.heard("the context menu's Rehacer", mark)
    orca.never_cuts_short("the context menu's Rehacer", "Buenos dia  ", mark)

    # A letter made with a dead key of the Spanish layout, the usual way to type "á" there, is
    # spoken as it is typed, once. Orca 43 hears of the letter from the program, as the key of
    # "á", and says it or the name it gives it in its language; Orca 48 takes the keys from the X
    # server itself, and says the key "a", as it does in a GTK text view. Beside Wayland
    # (WAYLAND_DISPLAY set) Orca 48 hears the keys from the program instead, as Orca 43 does: its
    # log then names them as the program does ("Control_L", "Return", not "left control"), and
    # it says "á".
    letter = ("á", chnames.getCharacterName("á")) if chnames else ("á", "a")
    keys("ctrl+End")
    orca.quiet()
    mark = orca.mark()
    session.layout("es")
    try:
        keys("dead_acute", "a")
        area = atspi.text_object("Mensaje")
        atspi.wait_for("the letter made with the dead key",
                       lambda: atspi.text_of(area) == "Buenos dia  á")
        orca.hears("a letter with a dead key", letter, mark)
        orca.quiet()
    finally:
        session.layout("us")
    orca.heard("a letter with a dead key", mark)
    letters = [said for said in orca.said[mark:] if said.strip() in ("a", *letter)]
    if len(letters) != 1:
        raise atspi.Failure(f"a letter with a dead key: Orca said it {len(letters)} times: "
                            f"{orca.said[mark:]}")

    orca.quiet()
    mark = orca.mark()
    atspi.choose_menu_item("Ayuda", "Ver Ayuda")
    logo = atspi.wait_for("the logo on the bus",
                          lambda: atspi.find_anywhere(pyatspi.ROLE_IMAGE, "Logotipo de Ulbera"))
    orca.hears("Ver Ayuda", "Logotipo de Ulbera image", mark, description=logo.description)
    atspi.wait_for("Orca to read the help text",
                   lambda: any("Zarvento, un proyecto para todos" in said
                               for said in orca.said[mark:]), timeout=HEARD_WITHIN)
    print("ok: Ver Ayuda: Orca reads the help text")
    orca.quiet()
    orca.heard("Ver Ayuda", mark)
    lists = [said for said in orca.said if "Bloques" in said]
    if lists:
        raise atspi.Failure(f"Orca spoke of a block list: {lists}")
    print("ok: Orca never speaks of a block list")


def main(arguments):
    log_path, *rest = arguments
    session = Wayland(rest[1]) if rest[:1] == ["--wayland"] else X11()
    try:
        orca = Orca(log_path)
    except atspi.Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    try:
        journey(orca, session)
    except atspi.Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        # What Orca was doing when it failed, for the report: the end of its debug log.
        for line in orca.lines[-40:]:
            print(f"  orca: {line[:300]}", file=sys.stderr)
        print("0 passed, 1 failed")
        return 1
    finally:
        orca.stop()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
