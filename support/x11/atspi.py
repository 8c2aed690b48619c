# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a program as a screen reader does, through the accessibility bus (AT-SPI, with pyatspi),
and acts on it as a person does, with the keyboard (xdotool). Used by the real-X tests, through
atspi_session.sh, which starts the buses; also imported by tests written in Python.

Commands (each waits a bounded time, and exits 1 with a message on standard error when what it
waits for does not come):
  ping                        succeeds once the accessibility bus answers
  choose-menu-item MENU ITEM  opens the menu bar's menu whose caption is MENU with its access key,
                              moves down it until the item whose caption is ITEM is the one
                              chosen, and presses Return; prints the keys it pressed
  open-menu MENU              opens the menu bar's menu whose caption is MENU with its access key,
                              and returns once it shows
  choose-context-menu-item ITEM X Y
                              opens the context menu with the pointer's right button at X, Y on
                              the screen, moves down it until the item whose caption is ITEM is
                              the one chosen, and presses Return; prints the keys it pressed
  act-on-menu-item MENU ITEM  chooses the item whose caption is ITEM in the menu bar's menu MENU as
                              an assistive tool does: through the item's action on the bus, with
                              no key and no menu shown. Returns once the program has handled it
                              (a dialog that the item opens holds it up until it closes)
  text NAME                   prints the text of the showing object whose name is NAME (the text
                              area is "Mensaje"), as a screen reader reads it
  dialog-text TITLE           waits for a dialog or alert whose title is TITLE to show, and prints
                              the text of its labels, one a line
  focused-text-length TITLE   waits for a dialog whose title is TITLE to show with an editable text
                              that has the focus, and prints how many characters that text shows
                              (a masked key's too)
  record-text NAME FILE       writes the text that the text object NAME holds to FILE, then each
                              of its text-changed events as it comes, one JSON line each, until
                              it is ended
  text-replayed NAME FILE     fails unless the events recorded in FILE, applied to the text
                              recorded first, give the text NAME holds now (waiting a moment for
                              events still on their way), and unless each deletion carried the
                              text it removed
  text-replays NAME COMMAND...
                              runs the command while listening to the text-changed events of the
                              text object NAME, and fails unless those events, applied to the text
                              it held before, give the text it holds once no more events come
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# Long enough for a first start on a busy two-core machine with cold caches, short enough to end
# a test that waits for something that never comes.
TIMEOUT = 30.0
# How long a key that should change what shows is given before it is taken as lost and pressed
# again, as a person would: on a busy machine, with a screen reader that answers the toolkit's
# key events late, a key now and then comes to nothing.
KEY_TAKEN_WITHIN = 10.0

# Called, if set, when open_menu had to press the menu's key more than once and the menu has
# then opened: a press that opened nothing may have moved the focus (the menu bar leaving its
# keyboard mode gives it back), which a listener then knows to leave out.
on_menu_key_repeated = None


class Failure(Exception):
    pass


def pump(seconds=0.0):
    """Lets the bus deliver what it holds (events to listeners), for the given time at least."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def wait_for(what, probe, timeout=TIMEOUT):
    """Calls probe until it gives something true, which is returned; fails after timeout."""
    deadline = time.monotonic() + timeout
    error = None
    while True:
        pump()
        try:
            found = probe()
        except (GLib.Error, LookupError, RuntimeError) as raised:
            # An object that went away while it was read, or a bus that is still starting.
            found, error = None, raised
        if found:
            return found
        if time.monotonic() >= deadline:
            raise Failure(f"waited {timeout:.0f} s for {what}"
                          + (f" (last error: {error})" if error else ""))
        time.sleep(0.05)


def keys(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def states(accessible):
    # The states as the program tells them now, not as a cache last heard them.
    accessible.clear_cache()
    return accessible.getState()


def showing(accessible):
    return states(accessible).contains(pyatspi.STATE_SHOWING)


def children(accessible):
    return [child for child in accessible if child is not None]


def descendants(accessible, depth=12):
    """Every object below accessible, depth first."""
    for child in children(accessible):
        yield child
        if depth > 0:
            yield from descendants(child, depth - 1)


def applications():
    return children(pyatspi.Registry.getDesktop(0))


def find(root, role, name=None, need_showing=True):
    """The first object below root of the given role (and name), showing unless told."""
    for accessible in descendants(root):
        if accessible.getRole() != role:
            continue
        if name is not None and accessible.name != name:
            continue
        if need_showing and not showing(accessible):
            continue
        return accessible
    return None


def find_anywhere(role, name=None):
    for application in applications():
        found = find(application, role, name)
        if found:
            return found
    return None


def menu_bar_item(menu):
    """The menu bar's item whose caption is menu, or None."""
    for application in applications():
        for bar in descendants(application):
            if bar.getRole() != pyatspi.ROLE_MENU_BAR or not showing(bar):
                continue
            for item in children(bar):
                if item.name == menu:
                    return item
    return None


def access_key(item):
    """The key that opens the menu bar's item, as xdotool names it ("alt+a"), or ""."""
    action = item.queryAction()
    for index in range(action.nActions):
        # Qt writes it as a key sequence ("Alt+A").
        binding = action.getKeyBinding(index)
        if binding:
            return "+".join(part.lower() for part in binding.split("+"))
    return ""


def popup_of(item):
    for child in children(item):
        if child.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU):
            return child
    return None


def open_menu(menu):
    """Opens the menu by its access key; the popup menu's object, which then shows, and the key."""
    item = wait_for(f"the menu '{menu}' in a menu bar", lambda: menu_bar_item(menu))
    key = access_key(item)
    if not key:
        raise Failure(f"the menu '{menu}' has no access key")
    popup = popup_of(item)
    if popup is None:
        raise Failure(f"the menu bar's item '{menu}' holds no menu")
    # The key reaches the menu bar only once its window is the active one again, which it
    # becomes a moment after a dialog over it has closed.
    window = item
    while window is not None and window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
        window = window.parent
    if window is not None:
        wait_for(f"the window of the menu '{menu}' to be active",
                 lambda: states(window).contains(pyatspi.STATE_ACTIVE))
    # On a loaded machine a key now and then opens no menu; it is pressed again while none shows
    # (pressed on an open menu, it leaves it open).
    for attempt in range(4):
        keys(key)
        try:
            wait_for(f"the menu '{menu}' to open", lambda: showing(popup),
                     timeout=KEY_TAKEN_WITHIN)
            if attempt > 0 and on_menu_key_repeated is not None:
                on_menu_key_repeated()
            return popup, key
        except Failure:
            if attempt == 3:
                raise
            print(f"atspi: the menu '{menu}' did not open; pressing {key} again", file=sys.stderr)


def click_on(accessible):
    """Clicks the pointer's left button on the middle of the object, as it lies on the screen."""
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if width <= 0 or height <= 0:
        raise Failure(f"'{accessible.name}' has no place on the screen")
    # No --sync: it waits for the pointer to move, which it does not where it is already.
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                    "click", "1"], check=True)


def choose_menu_item_by_mouse(menu, item):
    """Opens the menu bar's menu with a click on its caption and clicks the item by its caption."""
    bar_item = wait_for(f"the menu '{menu}' in a menu bar", lambda: menu_bar_item(menu))
    popup = popup_of(bar_item)
    if popup is None:
        raise Failure(f"the menu bar's item '{menu}' holds no menu")
    # A click a moment after a dialog has closed may reach a window that is not active yet and
    # open nothing; it is given again while no menu shows.
    for attempt in range(4):
        click_on(bar_item)
        try:
            wait_for(f"the menu '{menu}' to open", lambda: showing(popup),
                     timeout=KEY_TAKEN_WITHIN)
            break
        except Failure:
            if attempt == 3:
                raise
    chosen = [child for child in menu_items(popup) if caption(child) == item]
    if not chosen:
        raise Failure(f"the menu '{menu}' has no item '{item}'")
    wait_for(f"the item '{item}' to show", lambda: showing(chosen[0]))
    click_on(chosen[0])


def plain(text):
    """Text as the Text interface gives it: the events give line breaks as the paragraph
    separator."""
    return text.replace("\u2029", "\n")


def text_of(accessible):
    text = accessible.queryText()
    return plain(text.getText(0, text.characterCount))


def replay(known, events, name):
    """The text a screen reader knows after the text-changed events of the object called name,
    from the text it knew, and what the events told wrongly: a change where there is no text, or
    a deletion that does not carry the text it removed."""
    wrong = []
    for kind, role, source, start, length, data, *_ in events:
        if not kind.startswith("object:text-changed") or source != name:
            continue
        data = plain(str(data))
        if kind.endswith(":insert"):
            if start > len(known):
                wrong.append(f"an insertion at {start} into {len(known)} characters")
            known = known[:start] + data + known[start:]
        elif kind.endswith(":delete"):
            if start + length > len(known):
                wrong.append(f"a deletion of {length} at {start} from {len(known)} characters")
            elif data != known[start:start + length]:
                wrong.append(f"a deletion of {known[start:start + length]!r} that says it removed "
                             f"{data!r}")
            known = known[:start] + known[start + length:]
    return known, wrong


def text_replays(name, act):
    """Does act while listening, and the failure, if the text-changed events of the text object
    called name do not give the text it holds afterwards; None if they do."""
    def area():
        for application in applications():
            found = find(application, pyatspi.ROLE_TEXT, name, need_showing=False)
            if found:
                return found
        return None

    before = text_of(wait_for(f"the text object '{name}'", area))
    listener = Listener("object:text-changed")
    try:
        act()
        listener.settle()
        events = listener.take()
    finally:
        listener.close()
    rebuilt, wrong = replay(before, events, name)
    now = text_of(area())
    if wrong:
        return f"the text-changed events tell of text that is not there: {wrong}"
    if rebuilt != now:
        changes = [e[:6] for e in events if e[0].startswith("object:text-changed")]
        return f"the events give {rebuilt[:60]!r}, '{name}' holds {now[:60]!r} ({changes[:6]})"
    return None


def text_object(name):
    for application in applications():
        found = find(application, pyatspi.ROLE_TEXT, name, need_showing=False)
        if found:
            return found
    return None


def record_text(name, path):
    import json
    import signal

    area = wait_for(f"the text object '{name}'", lambda: text_object(name))
    with open(path, "w", encoding="utf-8") as out:
        def heard(event):
            if event.type.startswith("object:text-changed") and event.source.name == name:
                out.write(json.dumps([event.type, None, name, event.detail1, event.detail2,
                                      str(event.any_data)]) + "\n")
                out.flush()

        pyatspi.Registry.registerEventListener(heard, "object:text-changed")
        out.write(json.dumps(text_of(area)) + "\n")
        out.flush()
        ended = []
        signal.signal(signal.SIGTERM, lambda *_: ended.append(True))
        while not ended:
            pump(0.1)


def text_replayed(name, path):
    import json

    def mismatch():
        with open(path, encoding="utf-8") as recorded:
            lines = [json.loads(line) for line in recorded if line.strip()]
        rebuilt, wrong = replay(lines[0], [tuple(line) for line in lines[1:]], name)
        if wrong:
            return f"the text-changed events tell of text that is not there: {wrong}"
        now = text_of(text_object(name))
        if rebuilt != now:
            return (f"the events give {rebuilt[-60:]!r}, '{name}' holds {now[-60:]!r} "
                    f"(the last events: {lines[-4:]})")
        return None

    deadline = time.monotonic() + 5
    while True:
        found = mismatch()
        if found is None or time.monotonic() >= deadline:
            return found
        pump(0.2)


def menu_items(popup):
    return [child for child in children(popup) if child.getRole() == pyatspi.ROLE_MENU_ITEM]


def caption(item):
    """An item's caption, without the shortcut that Qt writes after a tab."""
    return item.name.split("\t")[0]


def current_item(popup):
    """The caption of the menu's item that Return would choose, or None."""
    for item in menu_items(popup):
        state = states(item)
        if state.contains(pyatspi.STATE_FOCUSED) or state.contains(pyatspi.STATE_SELECTED):
            return caption(item)
    return None


def choose_in(popup, title, item, pressed):
    """Chooses the item of the open menu by its caption, with Down and Return; the keys."""
    captions = [caption(child) for child in menu_items(popup)]
    if item not in captions:
        keys("Escape")
        raise Failure(f"the menu {title} has no item '{item}'; it has {captions}")
    # Down visits every item in turn, and comes back round: once per item at most, and once
    # more where none is chosen yet; twice that, for a Down pressed again that was only late.
    for _ in range(2 * len(captions) + 2):
        try:
            # A menu opened from the menu bar comes with its first item chosen, and may tell so
            # a moment after it shows.
            shown = wait_for(f"a chosen item in the menu {title}", lambda: current_item(popup),
                             timeout=1)
        except Failure:
            shown = None
        if shown == item:
            keys("Return")
            return pressed + ["Return"]
        keys("Down")
        pressed = pressed + ["Down"]
        try:
            wait_for(f"Down to move on from {shown or 'no item'} in the menu {title}",
                     lambda: current_item(popup) not in (None, shown), timeout=KEY_TAKEN_WITHIN)
        except Failure:
            print(f"atspi: Down did not move on from {shown or 'no item'} in the menu {title} "
                  f"within {KEY_TAKEN_WITHIN:.0f} s; pressing it again", file=sys.stderr)
    keys("Escape")
    raise Failure(f"Down never reached '{item}' in the menu {title} (is it disabled?)")


def choose_menu_item(menu, item):
    """Opens the menu bar's menu and chooses the item by its caption; the keys pressed."""
    popup, opener = open_menu(menu)
    return choose_in(popup, f"'{menu}'", item, [opener])


def act_on_menu_item(menu, item):
    """Does the press action of the menu bar's menu item through the bus."""
    bar_item = wait_for(f"the menu '{menu}' in a menu bar", lambda: menu_bar_item(menu))
    popup = popup_of(bar_item)
    if popup is None:
        raise Failure(f"the menu bar's item '{menu}' holds no menu")
    for child in menu_items(popup):
        if caption(child) == item:
            action = child.queryAction()
            for index in range(action.nActions):
                if action.getName(index).lower() == "press":
                    action.doAction(index)
                    return
            names = [action.getName(index) for index in range(action.nActions)]
            raise Failure(f"the item '{item}' has no press action; it has {names}")
    raise Failure(f"the menu '{menu}' has no item '{item}'")


class Listener:
    """Keeps the events of the given kinds that the bus delivers, from its creation on: for each,
    its type, its source's role, name, the event's two numbers, its data and the role's name."""

    def __init__(self, *kinds):
        self.events = []
        self.kinds = kinds
        pyatspi.Registry.registerEventListener(self._heard, *kinds)

    def _heard(self, event):
        try:
            source = event.source
            self.events.append((event.type, source.getRole(), source.name, event.detail1,
                                event.detail2, event.any_data, source.getRoleName()))
        except Exception:  # The source went away before it was read.
            self.events.append((event.type, None, None, event.detail1, event.detail2, None, "?"))

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._heard, *self.kinds)

    def take(self):
        pump()
        events, self.events = self.events, []
        return events

    def settle(self, quiet=0.5, longest=10.0):
        """Lets the events come until none has come for quiet seconds (longest at most)."""
        deadline = time.monotonic() + longest
        count = -1
        while len(self.events) != count and time.monotonic() < deadline:
            count = len(self.events)
            pump(quiet)


def choose_context_menu_item(item, x, y):
    """Opens the context menu with the pointer's right button at x, y on the screen and chooses
    the item by its caption; the keys pressed.

    A context menu is not a child of the application on the bus: what a screen reader hears of it
    is that a menu shows, and then the focus moving from item to item, which Down starts at the
    first item."""
    listener = Listener("focus:", "object:state-changed:showing")
    pressed = []
    seen = []
    try:
        def menu_shown():
            return any(kind.startswith("object:state-changed:showing")
                       and role == pyatspi.ROLE_POPUP_MENU and shown == 1
                       for kind, role, name, shown, *_ in listener.take())

        # A click that comes a moment after another menu has closed may open none; it is given
        # again then, while none shows.
        for attempt in range(8):
            # No --sync: it waits for the pointer to move, which it does not where it is already.
            subprocess.run(["xdotool", "mousemove", x, y, "click", "3"], check=True)
            try:
                wait_for("a context menu to show", menu_shown, timeout=5)
                break
            except Failure:
                if attempt == 7:
                    raise
        for _ in range(20):
            keys("Down")
            pressed.append("Down")
            reached = wait_for(
                "the focus to reach an item of the context menu",
                lambda: [name for kind, role, name, *_ in listener.take()
                         if role == pyatspi.ROLE_MENU_ITEM])[-1]
            if reached.split("\t")[0] == item:
                keys("Return")
                return pressed + ["Return"]
            if reached in seen:
                break
            seen.append(reached)
    finally:
        listener.close()
    keys("Escape")
    raise Failure(f"Down never reached '{item}' in the context menu; it passed {seen}")


def dialog(title):
    """The dialog or alert that shows with the given title."""
    for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
        found = find_anywhere(role, title)
        if found:
            return found
    return None


def texts_of(accessible):
    """The text of every label below accessible, as a screen reader reads them."""
    lines = []
    for label in descendants(accessible):
        if label.getRole() == pyatspi.ROLE_LABEL and showing(label):
            text = label.name
            if not text:
                try:
                    interface = label.queryText()
                    text = interface.getText(0, interface.characterCount)
                except NotImplementedError:
                    text = ""
            if text:
                lines.append(text)
    return lines


def main(arguments):
    command, rest = arguments[0], arguments[1:]
    if command == "ping":
        pyatspi.Registry.getDesktop(0).childCount  # Raises when the bus does not answer.
    elif command == "choose-menu-item" and len(rest) == 2:
        print(" ".join(choose_menu_item(*rest)))
    elif command == "choose-context-menu-item" and len(rest) == 3:
        print(" ".join(choose_context_menu_item(*rest)))
    elif command == "text" and len(rest) == 1:
        def found():
            for application in applications():
                for accessible in descendants(application):
                    if accessible.name == rest[0] and showing(accessible):
                        return accessible
            return None
        interface = wait_for(f"an object '{rest[0]}'", found).queryText()
        print(interface.getText(0, interface.characterCount), end="")
    elif command == "act-on-menu-item" and len(rest) == 2:
        act_on_menu_item(*rest)
    elif command == "open-menu" and len(rest) == 1:
        open_menu(rest[0])
    elif command == "record-text" and len(rest) == 2:
        record_text(*rest)
    elif command == "text-replayed" and len(rest) == 2:
        failure = text_replayed(*rest)
        if failure:
            raise Failure(failure)
    elif command == "text-replays" and len(rest) >= 2:
        failure = text_replays(rest[0], lambda: subprocess.run(rest[1:], check=True))
        if failure:
            raise Failure(f"{' '.join(rest[1:])}: {failure}")
        print(f"the text-changed events of '{rest[0]}' give its text")
    elif command == "focused-text-length" and len(rest) == 1:
        def focused_text():
            found = dialog(rest[0])
            for accessible in descendants(found) if found else ():
                if (accessible.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT)
                        and states(accessible).contains(pyatspi.STATE_FOCUSED)):
                    return accessible
            return None
        field = wait_for(f"a focused text in a dialog '{rest[0]}'", focused_text)
        print(field.queryText().characterCount)
    elif command == "dialog-text" and len(rest) == 1:
        found = wait_for(f"a dialog '{rest[0]}'", lambda: dialog(rest[0]))
        print("\n".join(wait_for(f"the text of the dialog '{rest[0]}'", lambda: texts_of(found))))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:] or ["help"]))
    except Failure as failure:
        print(f"atspi: {failure}", file=sys.stderr)
        sys.exit(1)
