# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the program as a screen reader user does and checks what the accessibility bus tells:
run by screen_reader_test.sh, with the program already started on the bus.

  screen_reader_test.py CHECK...

CHECKs:
  text      every change of the text area's text (Codificar, Ctrl+Z, Ctrl+Y, Decodificar, Ver
            Ayuda, Ocultar Ayuda and the Ctrl+Z after it) reaches the bus as text-changed events,
            which, applied to the text a screen reader last knew, give the text the area holds
  help      in the help view, the object that has the focus carries the help text
  focus     the focus goes straight to where it lands: to the logo after Ver Ayuda, to the
            prompt's field after Codificar, to the message's button after a refused key, and to
            the text area when they close or a menu is left, passing through nothing else
  lists     no block list is shown to assistive technology, before or after a command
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


def plain(text):
    # The Text interface gives line breaks as LF, the events as the paragraph separator.
    return text.replace("\u2029", "\n")


def text_of(area):
    text = area.queryText()
    return plain(text.getText(0, text.characterCount))


def apply(known, events):
    """The text a screen reader knows after the text-changed events, from the text it knew, and
    the events that speak of text that is not there."""
    wrong = []
    for kind, role, name, start, length, data, *_ in events:
        if not kind.startswith("object:text-changed") or name != "Mensaje":
            continue
        if kind.endswith(":insert"):
            if start > len(known):
                wrong.append(f"an insertion at {start} into {len(known)} characters")
            known = known[:start] + plain(str(data)) + known[start:]
        elif kind.endswith(":delete"):
            if start + length > len(known):
                wrong.append(f"a deletion of {length} at {start} from {len(known)} characters")
            known = known[:start] + known[start + length:]
    return known, wrong


def focus_names(events):
    """The objects, outside the menus, that the focus went to, in order: each focus event, and
    each object that took the focused state (which the bridge sends with the focus event)."""
    names = []
    for kind, role, name, gained, _, _, role_name in events:
        if not (kind.startswith("focus") or (kind == "object:state-changed:focused" and gained)):
            continue
        if role in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU,
                    pyatspi.ROLE_MENU_BAR):
            continue
        # The prompt's field is named by the prompt's sentence, which differs by command.
        went = f"{name} ({role_name})" if role != pyatspi.ROLE_PASSWORD_TEXT else f"({role_name})"
        if not names or names[-1] != went:
            names.append(went)
    return names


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

    def step(self, what, act, expected_text=None, focus=None):
        """Does a step; checks what the text events rebuild, and where the focus went."""
        known = text_of(self.area)
        # Where a menu's key had to be pressed again, the focus is judged from the moment the
        # menu opened: what the presses that opened nothing did to it is the test's, not the
        # step's.
        judged_from = [0]
        atspi.on_menu_key_repeated = lambda: judged_from.append(len(self.listener.events))
        act()
        atspi.on_menu_key_repeated = None
        if expected_text is not None:
            atspi.wait_for(f"{what}: the text area to hold {expected_text!r}",
                           lambda: text_of(self.area) == plain(expected_text))
        # Whatever follows the step on the bus has come once nothing more comes for a while.
        self.listener.settle()
        events = self.listener.take()
        if "text" in self.checks:
            rebuilt, wrong = apply(known, events)
            now = text_of(self.area)
            if wrong:
                fail(f"{what}: the text-changed events tell of text that is not there: {wrong}")
            elif rebuilt != now:
                changes = [e[:5] for e in events if e[0].startswith("object:text-changed")]
                fail(f"{what}: the text-changed events give {rebuilt[:60]!r}, the area holds "
                     f"{now[:60]!r} (events: {changes[:6]})")
            else:
                print(f"ok: {what}: the text-changed events give the text")
        if "focus" in self.checks and focus is not None:
            went = focus_names(events[judged_from[-1]:])
            if went != focus:
                fail(f"{what}: the focus went to {went}, not straight to {focus}")
            else:
                print(f"ok: {what}: the focus went straight to {focus}")
        return events

    def lists_hidden(self, when):
        if "lists" not in self.checks:
            return
        shown = [f"{accessible.name} ({', '.join(states(accessible))})"
                 for accessible in atspi.descendants(window())
                 if accessible.getRole() == pyatspi.ROLE_LIST and atspi.showing(accessible)]
        if shown:
            fail(f"{when}: block lists are shown to assistive technology: {shown}")
        else:
            print(f"ok: {when}: no block list is shown")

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


def answer_prompt(key):
    """Types the key into the prompt that shows, and accepts it."""
    atspi.wait_for("the key prompt 'Clave'", lambda: dialog_shown("Clave"))
    prompt = atspi.wait_for("the key prompt's field on the bus",
                            lambda: atspi.find_anywhere(pyatspi.ROLE_PASSWORD_TEXT))
    atspi.wait_for("the prompt's field to have the focus",
                   lambda: atspi.states(prompt).contains(pyatspi.STATE_FOCUSED))
    type_text(key)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    atspi.wait_for("the key prompt to close", lambda: not dialog_shown("Clave"))


def command(item, key):
    def act():
        atspi.choose_menu_item("Archivo", item)
        answer_prompt(key)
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


def main(checks):
    global journey
    journey = Journey(checks)
    mensaje = ["Mensaje (text)"]
    journey.lists_hidden("at start")
    journey.step("typing", lambda: type_text("Hola mundo"), "Hola mundo")
    # Leaving a menu without a command: the focus back on the text area is announced.
    journey.step("a menu left with Escape", keys("alt+a", "Escape", "Escape"), "Hola mundo",
                 focus=mensaje)
    journey.step("a refused key", refused("Codificar", "12345"), "Hola mundo",
                 focus=["(password text)", "Aceptar (push button)", *mensaje])
    journey.step("Codificar", command("Codificar", "362514"), "lmod n uo Ha",
                 focus=["(password text)", *mensaje])
    journey.lists_hidden("after Codificar")
    journey.step("Ctrl+Z of Codificar", keys("ctrl+z"), "Hola mundo")
    journey.step("Ctrl+Y of Codificar", keys("ctrl+y"), "lmod n uo Ha")
    journey.step("Decodificar", command("Decodificar", "362514"), "Hola mundo  ",
                 focus=["(password text)", *mensaje])
    journey.step("Ctrl+Z of Decodificar", keys("ctrl+z"), "lmod n uo Ha")
    journey.step("Ver Ayuda", menu("Ayuda", "Ver Ayuda"), focus=["Logotipo de Ulbera (image)"])
    journey.help_where_the_focus_is()
    journey.step("Ocultar Ayuda", menu("Ayuda", "Ocultar Ayuda"), "", focus=mensaje)
    journey.step("Ctrl+Z after Ocultar Ayuda", keys("ctrl+z"), "lmod n uo Ha")
    journey.lists_hidden("at the end")
    journey.listener.close()
    if failures:
        print(f"0 passed, 1 failed ({len(failures)} checks failed)")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(set(sys.argv[1:]) or {"text", "help", "focus"}))
    except atspi.Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
