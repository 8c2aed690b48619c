# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the program as a screen reader user does and checks what the accessibility bus tells:
run by screen_reader_test.sh, with the program already started on the bus.

  screen_reader_test.py CHECK...

CHECKs:
  text      every change of the text area's text (typing, BackSpace, Ctrl+X, Ctrl+Z of each,
            Codificar, Ctrl+Z, Ctrl+Y, Decodificar, Ver Ayuda, Ocultar Ayuda and the Ctrl+Z
            after it, a letter made with a dead key of the Spanish layout) reaches the bus as
            text-changed events, which, applied to the text a screen reader last knew, give the
            text the area holds; each deletion carries the text it removed; after a command,
            undo or redo across one and the help view, the last insertion is the area's whole
            new text, from its first character
  key       the key prompt's field reads back the key it shows as it is typed
  help      in the help view, the object that has the focus carries the help text
  focus     the focus goes straight to where it lands: to the logo after Ver Ayuda, to the
            prompt's field after Codificar, to the message's button after a refused key, and to
            the text area when they close or a menu is left, passing through nothing else; with
            the menus opened by the keyboard and by the mouse
  lists     nothing that is not on screen is on the bus (a closed menu and the text area's own
            parts aside), and after Codificar no object, shown or not, holds the message
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "support", "x11"))

import atspi  # noqa: E402
import pyatspi  # noqa: E402

HELP_LINES = [
    "Zarvento, un proyecto para todos...",
    "Este sencillo programa de encriptación ha sido creado como ejemplo para ilustrar un "
    "artículo publicado en el proyecto Zarvento.",
    "Programador: Kestru",
    "Fecha: 28/10/2007",
    "Correo: kestru@zarvento.example",
]

failures = []


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    failures.append(message)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def window():
    return atspi.find_anywhere(pyatspi.ROLE_FRAME, "Zarvento :: Ulbera")


def text_area():
    return atspi.find(window(), pyatspi.ROLE_TEXT, "Mensaje", need_showing=False)


plain = atspi.plain
text_of = atspi.text_of


def focus_names(events):
    """The objects, outside the menus, that the focus went to, in order: each focus event, and
    each object that took the focused state (which the bridge sends with the focus event)."""
    names = []
    for kind, role, name, gained, _, _, _ in events:
        if not (kind.startswith("focus") or (kind == "object:state-changed:focused" and gained)):
            continue
        if role in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU,
                    pyatspi.ROLE_MENU_BAR):
            continue
        # The prompt's field is named by the prompt's sentence, which differs by command.
        went = "key field" if is_key_field(role, name) else f"{name} ({role_words(role)})"
        if not names or names[-1] != went:
            names.append(went)
    return names


def role_words(role):
    """The role as words from its constant's name ("push button" for ROLE_PUSH_BUTTON), which
    means the same on every release: the name the bus gives a role is its wording, which
    at-spi2-core changes ("push button" in 2.46, Debian 12; "button" in 2.56, Debian 13)."""
    if role is None:
        return "?"
    return str(pyatspi.Role(int(role))).removeprefix("ROLE_").lower().replace("_", " ")


def is_key_field(role, name):
    return role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT) and (name or "").startswith(
        "Escriba la clave")


class Journey:
    def __init__(self, checks):
        self.checks = checks
        self.area = atspi.wait_for("the text area 'Mensaje' on the bus", text_area)
        self.listener = atspi.Listener("object:text-changed", "focus:",
                                       "object:state-changed:focused")
        # The program learns of a new listener through the registry, a moment later: a key is
        # typed until its text-changed event shows that it has, and the keys are taken back.
        subprocess.run(["xdotool", "windowactivate", "--sync", window_id()], check=True)
        typed = 0
        while not any(e[0].startswith("object:text-changed") for e in self.listener.events):
            if typed == 10:
                raise atspi.Failure("the program sends no text-changed events")
            type_text("x")
            typed += 1
            atspi.pump(1.0)
        subprocess.run(["xdotool", "key", *["BackSpace"] * typed], check=True)
        atspi.wait_for("the text area to be empty", lambda: text_of(self.area) == "")
        atspi.pump(0.3)
        self.listener.take()

    def step(self, what, act, expected_text=None, focus=None, whole=False, told=None):
        """Does a step; checks what the text events rebuild, and where the focus went; with
        whole, that the last insertion is the area's whole text; with told, that the text
        events are exactly these changes, each (kind, offset, text)."""
        known = text_of(self.area)
        # Where a menu's key had to be pressed again, the focus is judged from the moment the
        # menu opened: what the presses that opened nothing did to it is the test's, not the
        # step's.
        judged_from = [0]
        atspi.on_menu_key_repeated = lambda: judged_from.append(len(self.listener.events))
        act()
        atspi.on_menu_key_repeated = None
        if expected_text is not None:
            try:
                atspi.wait_for(f"{what}: the text area to hold {expected_text!r}",
                               lambda: text_of(self.area) == plain(expected_text))
            except atspi.Failure as failure:
                raise atspi.Failure(f"{failure}; it holds {text_of(self.area)!r}") from None
        # Whatever follows the step on the bus has come once nothing more comes for a while.
        self.listener.settle()
        events = self.listener.take()
        if "text" in self.checks:
            rebuilt, wrong = atspi.replay(known, events, "Mensaje")
            now = text_of(self.area)
            if wrong:
                fail(f"{what}: the text-changed events tell of text that is not there: {wrong}")
            elif rebuilt != now:
                changes = [e[:6] for e in events if e[0].startswith("object:text-changed")]
                fail(f"{what}: the text-changed events give {rebuilt[:60]!r}, the area holds "
                     f"{now[:60]!r} (events: {changes[:6]})")
            else:
                print(f"ok: {what}: the text-changed events give the text")
            if whole:
                inserted = [plain(str(data)) for kind, _, name, _, _, data, *_ in events
                            if kind == "object:text-changed:insert" and name == "Mensaje"]
                if not inserted or inserted[-1] != now:
                    fail(f"{what}: the last insertion is {inserted[-1:]!r}, not the whole text "
                         f"{now!r}")
                else:
                    print(f"ok: {what}: the last insertion is the whole text")
        if "text" in self.checks and told is not None:
            changes = [(kind, offset, plain(str(data))) for kind, _, name, offset, _, data, *_
                       in events if kind.startswith("object:text-changed") and name == "Mensaje"]
            if changes != told:
                fail(f"{what}: the text events tell {changes}, not the change made {told}")
            else:
                print(f"ok: {what}: the text events tell the change made, {told}")
        if "focus" in self.checks and focus is not None:
            went = focus_names(events[judged_from[-1]:])
            if went != focus:
                fail(f"{what}: the focus went to {went}, not straight to {focus}")
            else:
                print(f"ok: {what}: the focus went straight to {focus}")
        return events

    def nothing_hidden(self, when, message_parts=()):
        """Nothing that is not on screen is on the bus, and no object, shown or not, holds any
        of message_parts."""
        if "lists" not in self.checks:
            return
        hidden, holding = [], []

        def walk(accessible, inside_menu, inside_area, depth=0):
            for child in atspi.children(accessible):
                role = child.getRole()
                in_menu = inside_menu or role in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU)
                in_area = inside_area or (role == pyatspi.ROLE_TEXT and child.name == "Mensaje")
                said = [child.name or "", child.description or ""]
                try:
                    said.append(text_of(child))
                except NotImplementedError:
                    pass
                for part in message_parts:
                    if any(part in text for text in said):
                        holding.append(f"{child.name!r} ({child.getRoleName()}) holds {part!r}")
                if not atspi.showing(child) and not in_menu and not in_area:
                    hidden.append(f"{child.name!r} ({child.getRoleName()})")
                if depth < 12:
                    walk(child, in_menu, in_area, depth + 1)

        walk(window(), False, False)
        if hidden:
            fail(f"{when}: objects that are not on screen are on the bus: {hidden}")
        else:
            print(f"ok: {when}: nothing that is not on screen is on the bus")
        if message_parts:
            if holding:
                fail(f"{when}: the message is on the bus: {holding}")
            else:
                print(f"ok: {when}: no object holds the message")

    def help_where_the_focus_is(self):
        if "help" not in self.checks:
            return
        focused = atspi.wait_for("an object with the focus", focused_object)
        heard = [focused.name or "", focused.description or ""]
        try:
            heard.append(text_of(focused))
        except NotImplementedError:
            pass
        heard = plain("\n".join(heard))
        missing = [line for line in HELP_LINES if line not in heard]
        if missing:
            fail(f"in the help view the focus is on '{focused.name}', which does not carry "
                 f"{missing}; it says {heard[:120]!r}")
        else:
            print(f"ok: in the help view the focus is on '{focused.name}', which carries the "
                  f"help text")


def states(accessible):
    return [pyatspi.stateToString(state) for state in atspi.states(accessible).getStates()]


def focused_object():
    for accessible in atspi.descendants(window()):
        if atspi.states(accessible).contains(pyatspi.STATE_FOCUSED) and accessible.getRole() in (
                pyatspi.ROLE_TEXT, pyatspi.ROLE_IMAGE, pyatspi.ROLE_LABEL, pyatspi.ROLE_PANEL,
                pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_PASSWORD_TEXT):
            return accessible
    return None


def window_id():
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zarvento :: Ulbera$"],
                         check=True, capture_output=True, text=True).stdout.split()
    return ids[0]


def dialog_shown(title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True).returncode == 0


def key_field():
    prompt = atspi.dialog("Clave")
    if prompt is None:
        return None
    for accessible in atspi.descendants(prompt):
        if is_key_field(accessible.getRole(), accessible.name):
            return accessible
    return None


def answer_prompt(key, checks=()):
    """Types the key into the prompt that shows, and accepts it; with the check "key", checks
    that the field reads back what it shows."""
    atspi.wait_for("the key prompt 'Clave'", lambda: dialog_shown("Clave"))
    field = atspi.wait_for("the key prompt's field on the bus", key_field)
    atspi.wait_for("the prompt's field to have the focus",
                   lambda: atspi.states(field).contains(pyatspi.STATE_FOCUSED))
    type_text(key)
    if "key" in checks:
        try:
            atspi.wait_for(f"the key field to read {key!r}", lambda: text_of(field) == key)
            print("ok: the key field reads back the key it shows")
        except atspi.Failure:
            fail(f"the key field reads {text_of(field)!r} while it shows {key!r}")
    subprocess.run(["xdotool", "key", "Return"], check=True)
    atspi.wait_for("the key prompt to close", lambda: not dialog_shown("Clave"))


def command(item, key, by_mouse=False):
    def act():
        if by_mouse:
            atspi.choose_menu_item_by_mouse("Archivo", item)
        else:
            atspi.choose_menu_item("Archivo", item)
        answer_prompt(key, journey.checks)
    return act


def refused(item, key):
    def act():
        command(item, key)()
        atspi.wait_for("the message 'Ulbera'", lambda: dialog_shown("Ulbera"))
        atspi.wait_for("the message's button to have the focus",
                       lambda: "Aceptar" in [name for kind, role, name, *_ in
                                             journey.listener.events if kind.startswith("focus")])
        subprocess.run(["xdotool", "key", "Return"], check=True)
        atspi.wait_for("the message to close", lambda: not dialog_shown("Ulbera"))
    return act


def keys(*names):
    return lambda: subprocess.run(["xdotool", "key", *names], check=True)


def menu(name, item):
    return lambda: atspi.choose_menu_item(name, item)


def mouse_menu(name, item):
    return lambda: atspi.choose_menu_item_by_mouse(name, item)


def dead_key_letter():
    """Types "á" on the Spanish layout: the dead acute, then a."""
    subprocess.run(["setxkbmap", "es"], check=True)
    try:
        subprocess.run(["xdotool", "key", "--delay", "100", "dead_acute", "a"], check=True)
        atspi.wait_for("the letter made with the dead key",
                       lambda: text_of(journey.area).endswith("á"))
    finally:
        subprocess.run(["setxkbmap", "us"], check=True)


def main(checks):
    global journey
    journey = Journey(checks)
    mensaje = ["Mensaje (text)"]
    journey.nothing_hidden("at start")
    journey.step("typing", lambda: type_text("Hola mundo"), "Hola mundo")
    journey.step("Ctrl+Z of the typing", keys("ctrl+z"), "")
    journey.step("Ctrl+Y of the typing", keys("ctrl+y"), "Hola mundo")
    journey.step("BackSpace", keys("BackSpace"), "Hola mund")
    journey.step("Ctrl+Z of BackSpace", keys("ctrl+z"), "Hola mundo")
    journey.step("Ctrl+X of the whole text", keys("ctrl+a", "ctrl+x"), "")
    journey.step("Ctrl+Z of Ctrl+X", keys("ctrl+z"), "Hola mundo")
    # Leaving a menu without a command: the focus back on the text area is announced.
    journey.step("a menu left with Escape", keys("alt+a", "Escape", "Escape"), "Hola mundo",
                 focus=mensaje)
    journey.step("a refused key", refused("Codificar", "12345"), "Hola mundo",
                 focus=["key field", "Aceptar (push button)", *mensaje])
    journey.step("Codificar", command("Codificar", "362514"), "lmod n uo Ha",
                 focus=["key field", *mensaje], whole=True)
    journey.nothing_hidden("after Codificar", ["Hola", "undo"])
    journey.step("Ctrl+Z of Codificar", keys("ctrl+z"), "Hola mundo", whole=True)
    journey.step("Ctrl+Y of Codificar", keys("ctrl+y"), "lmod n uo Ha", whole=True)
    journey.step("Decodificar", command("Decodificar", "362514"), "Hola mundo  ",
                 focus=["key field", *mensaje], whole=True)
    journey.step("Ctrl+Z of Decodificar", keys("ctrl+z"), "lmod n uo Ha", whole=True)
    journey.step("Ver Ayuda", menu("Ayuda", "Ver Ayuda"), focus=["Logotipo de Ulbera (image)"],
                 whole=True)
    journey.help_where_the_focus_is()
    journey.nothing_hidden("in the help view")
    journey.step("Ocultar Ayuda", menu("Ayuda", "Ocultar Ayuda"), "", focus=mensaje)
    journey.step("Ctrl+Z after Ocultar Ayuda", keys("ctrl+z"), "lmod n uo Ha", whole=True)
    # The same with the mouse: Qt hands the focus back from a menu opened by a click for
    # another reason than from one opened by a key.
    journey.step("Decodificar by mouse", command("Decodificar", "362514", by_mouse=True),
                 "Hola mundo  ", focus=["key field", *mensaje], whole=True)
    journey.step("Ver Ayuda by mouse", mouse_menu("Ayuda", "Ver Ayuda"),
                 focus=["Logotipo de Ulbera (image)"])
    journey.step("Ocultar Ayuda by mouse", mouse_menu("Ayuda", "Ocultar Ayuda"), "",
                 focus=mensaje)
    journey.step("typing before a dead key", lambda: type_text("Hola "), "Hola ")
    # Qt reports the composed letter as its paragraph removed and inserted again.
    journey.step("a letter with a dead key", dead_key_letter, "Hola á",
                 told=[("object:text-changed:insert", 5, "á")])
    journey.nothing_hidden("at the end")
    journey.listener.close()
    if failures:
        print(f"0 passed, 1 failed ({len(failures)} checks failed)")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(set(sys.argv[1:]) or {"text", "key", "help", "focus"}))
    except atspi.Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
