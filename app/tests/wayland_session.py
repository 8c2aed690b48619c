# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Wayland test knows of a program on the compositor: read from the program's own
protocol log (its standard error under WAYLAND_DEBUG=1, every request it made and every event it
received, in order), and from the accessibility bus (AT-SPI, with pyatspi), through which it
chooses menu items by caption. Used by wayland_session.sh.

Commands:
  focus LOG                   prints the title of the window that has the keyboard focus now, as
                              the program was told (wl_keyboard enter and leave); a menu's popup
                              is "(popup)"; nothing when no window of the program has it
  app-ids LOG                 prints, one a line, every app id the program gave a window
                              (xdg_toplevel set_app_id), as the log shows it: "ulbera" in quotes
  selections LOG              prints how many times the program was told what the clipboard
                              holds (wl_data_device selection): the compositor tells the program
                              with the keyboard focus, each time it gets it
  text-input LOG TITLE        prints, one a line, every content type and surrounding text the
                              program sent to the input method (text-input) while its text input
                              was on the window whose title is TITLE, as the log shows them:
                              set_content_type(HINT, PURPOSE) and set_surrounding_text("...", ...)
  focused-within TITLE        waits until a control of the program's window titled TITLE has the
                              focus as the program sees it (see wait_until_focused_within)
  open-menu MENU              once a control of the window with the menu bar has the focus (see
                              wait_until_focused_within), opens the menu bar's menu whose caption
                              is MENU with its access key, and returns once it shows
  choose-menu-item MENU ITEM  opens the menu bar's menu whose caption is MENU as open-menu does,
                              presses Down until the item whose caption is ITEM is the chosen one,
                              and presses Return; waits a bounded time for each step and exits 1
                              with a message when what it waits for does not come
"""

import re
import subprocess
import sys
import time

# Requests carry "->" after the time stamp, events nothing: "[1234.567]  -> wl_x@3.name(args)"
# (libwayland 1.21, Debian 12). libwayland 1.23 (Debian 13) names the event queue after the time
# stamp and joins an object's interface and id with "#":
# "[1234.567] {Default Queue}  -> wl_x#3.name(args)".
LINE = re.compile(r"^\[\s*[0-9.]+\]\s+(?:\{[^}]*\}\s+)?(?:-> )?"
                  r"([a-z_0-9]+)[@#](\d+)\.([a-z_0-9]+)\((.*)\)$")
NEW_ID = re.compile(r"new id (?:[a-z_0-9]+|\[unknown\])[@#](\d+)")
OBJECT = re.compile(r"([a-z_0-9]+)[@#](\d+)")
POPUP = "(popup)"


def protocol(log):
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = LINE.match(line.rstrip("\n"))
            if match:
                interface, number, message, arguments = match.groups()
                yield interface, int(number), message, arguments


def objects(arguments):
    return [(interface, int(number)) for interface, number in OBJECT.findall(arguments)]


class Windows:
    """Follows the program's surfaces, the window each one is and where focus is."""

    def __init__(self):
        self.surface_of = {}  # xdg_surface and xdg_toplevel ids -> wl_surface id
        self.title = {}  # wl_surface id -> title, POPUP for a menu's popup
        self.keyboard = None  # wl_surface id with the keyboard focus
        self.text_input = None  # wl_surface id the text input is on

    def follow(self, interface, number, message, arguments):
        ids = [int(found) for found in NEW_ID.findall(arguments)]
        others = objects(arguments)
        if interface == "wl_compositor" and message == "create_surface" and ids:
            self.title.pop(ids[0], None)
        elif message == "get_xdg_surface" and ids:
            surfaces = [n for kind, n in others if kind == "wl_surface"]
            if surfaces:
                self.surface_of[ids[0]] = surfaces[0]
        elif interface == "xdg_surface" and message in ("get_toplevel", "get_popup") and ids:
            surface = self.surface_of.get(number)
            self.surface_of[ids[0]] = surface
            if surface is not None and message == "get_popup":
                self.title[surface] = POPUP
        elif interface == "xdg_toplevel" and message == "set_title":
            surface = self.surface_of.get(number)
            title = re.match(r'^"(.*)"$', arguments)
            if surface is not None and title:
                self.title[surface] = title.group(1)
        elif interface == "wl_surface" and message == "destroy":
            self.title.pop(number, None)
            if self.keyboard == number:
                self.keyboard = None
            if self.text_input == number:
                self.text_input = None
        elif interface == "wl_keyboard" and message in ("enter", "leave"):
            surfaces = [n for kind, n in others if kind == "wl_surface"]
            self.keyboard = surfaces[0] if message == "enter" and surfaces else None
        elif interface.startswith("zwp_text_input_v") and message in ("enter", "leave"):
            surfaces = [n for kind, n in others if kind == "wl_surface"]
            self.text_input = surfaces[0] if message == "enter" and surfaces else None


def focus(log):
    windows = Windows()
    for entry in protocol(log):
        windows.follow(*entry)
    print(windows.title.get(windows.keyboard, ""))


def app_ids(log):
    for interface, _, message, arguments in protocol(log):
        if interface == "xdg_toplevel" and message == "set_app_id":
            print(arguments)


def selections(log):
    print(sum(1 for interface, _, message, _ in protocol(log)
              if interface == "wl_data_device" and message == "selection"))


def text_input(log, title):
    windows = Windows()
    for interface, number, message, arguments in protocol(log):
        windows.follow(interface, number, message, arguments)
        if (interface.startswith("zwp_text_input_v")
                and message in ("set_content_type", "set_surrounding_text")
                and windows.title.get(windows.text_input) == title):
            print(f"{message}({arguments})")


# Long enough for a first start on a loaded machine with cold caches, short enough to end a
# test that waits for something that never comes.
TIMEOUT = 20.0


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=None):
    timeout = TIMEOUT if timeout is None else timeout
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # An object that went away while it was read: ask again.
            found = None
        if found:
            return found
        if time.monotonic() >= deadline:
            raise Failure(f"waited {timeout:.0f} s for {what}")
        time.sleep(0.05)


def press(key):
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)


def states(accessible):
    accessible.clear_cache()
    return accessible.getState()


def children(accessible):
    return [child for child in accessible if child is not None]


def wait_until_focused_within(window):
    """Waits until a control of the window has the focus as the program sees it, which it has a
    moment after the compositor gives the window the keyboard; only then do the window's access
    keys reach its menu bar.

    Qt's Wayland client can miss that moment (seen with Qt 6.4.2, and with 6.8.2 on two busy
    cores). When another program takes the keyboard and
    gives it back quickly (as wl-copy and wl-paste do), it decides on the window's activation
    against a window it has not yet been told is no longer active, and so leaves the window
    without a focused control while it has the keyboard: typed keys still reach the text area, but
    its access keys type letters. The platform still calls the window active, so that state says
    nothing here. A person then goes to another window and back; so does this, a few times at
    most."""
    import pyatspi

    def focused_within():
        return pyatspi.findDescendant(
            window, lambda a: states(a).contains(pyatspi.STATE_FOCUSED)) is not None

    for _ in range(3):
        try:
            wait_for(f"a control of the window '{window.name}' to have the focus", focused_within,
                     timeout=5)
            return
        except Failure:
            print(f"wayland_session.py: the window '{window.name}' has the keyboard but no"
                  " focused control; the focus goes to another program and back", file=sys.stderr)
            subprocess.run(["timeout", "10", "wl-paste", "--no-newline"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    wait_for(f"a control of the window '{window.name}' to have the focus", focused_within)


def focused_within(title):
    import pyatspi

    def window_titled():
        for application in children(pyatspi.Registry.getDesktop(0)):
            for window in children(application):
                if window.name == title:
                    return window
        return None

    wait_until_focused_within(wait_for(f"a window titled '{title}'", window_titled))


def open_menu(menu):
    """Opens the menu bar's menu whose caption is MENU with its access key, held down until the
    menu shows with an item chosen. The popup menu's object, its items' captions and the caption
    of the chosen item."""
    import pyatspi

    def bar_item():
        for application in children(pyatspi.Registry.getDesktop(0)):
            for window in children(application):
                for bar in children(window):
                    if (bar.getRole() == pyatspi.ROLE_MENU_BAR
                            and states(bar).contains(pyatspi.STATE_SHOWING)):
                        for entry in children(bar):
                            if entry.name == menu:
                                return window, entry
        return None

    window, entry = wait_for(f"the menu '{menu}' in a menu bar", bar_item)
    wait_until_focused_within(window)
    action = entry.queryAction()
    # Qt gives the access key as a key sequence, "Alt+A"; xdotool takes "alt+a".
    bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
    keys = [b for b in bindings if b]
    if not keys:
        raise Failure(f"the menu '{menu}' has no access key")
    popup = next((c for c in children(entry)
                  if c.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU)), None)
    if popup is None:
        raise Failure(f"the menu '{menu}' holds no popup menu")
    access = "+".join(part.lower() for part in keys[0].split("+"))
    captions = [c.name for c in children(popup) if c.getRole() == pyatspi.ROLE_MENU_ITEM]
    # Held down until the menu shows, as a person holds a key: the menu opens on the press, and
    # the compositor gives it the keyboard only while no later key event has come (the serial of
    # its grab must be the last press); a release that came first would dismiss it at once.
    subprocess.run(["xdotool", "keydown", access], check=True)
    try:
        current = wait_for(f"an item of the menu '{menu}' to be chosen",
                           lambda: chosen_item(popup))
    finally:
        subprocess.run(["xdotool", "keyup", access], check=True)
    return popup, captions, current


def chosen_item(popup):
    """The caption of the popup menu's chosen item while it shows, or None."""
    import pyatspi

    if not states(popup).contains(pyatspi.STATE_SHOWING):
        return None
    for candidate in children(popup):
        if states(candidate).contains(pyatspi.STATE_FOCUSED):
            return candidate.name
    return None


def open_menu_command(menu):
    open_menu(menu)


def choose_menu_item(menu, item):
    popup, captions, current = open_menu(menu)
    if item not in captions:
        raise Failure(f"the menu '{menu}' has no item '{item}', only {captions}")
    # Down goes through each item once before it comes back round.
    for _ in captions:
        if current == item:
            press("Return")
            return
        press("Down")
        before = current
        current = wait_for(f"Down to move on from '{before}' in the menu '{menu}'",
                           lambda: (now := chosen_item(popup)) != before and now)
    raise Failure(f"Down never chose '{item}' in the menu '{menu}'")


def main(arguments):
    commands = {"focus": (focus, 1), "app-ids": (app_ids, 1), "selections": (selections, 1),
                "text-input": (text_input, 2),
                "focused-within": (focused_within, 1), "open-menu": (open_menu_command, 1), "choose-menu-item": (choose_menu_item, 2)}
    if not arguments or arguments[0] not in commands:
        print(__doc__, file=sys.stderr)
        return 2
    command, count = commands[arguments[0]]
    if len(arguments) != count + 1:
        print(f"{arguments[0]} takes {count} arguments", file=sys.stderr)
        return 2
    try:
        command(*arguments[1:])
    except Failure as failure:
        print(f"wayland_session.py: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
