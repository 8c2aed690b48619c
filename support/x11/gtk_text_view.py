# SPDX-License-Identifier: GPL-3.0-or-later
"""A GTK 3 program with one text view, for the tests of text between the program and GTK.

    /usr/bin/python3 gtk_text_view.py

A window titled "Vista GTK" holding a Gtk.TextView. Once it shows it prints "ready WINDOW" (its X
window id; 0 off X11). It reads commands, one a line, on its standard input, and answers on its standard
output, each line flushed at once:
    paste        empties the view and pastes the clipboard into it, as its Ctrl+V does (its
                 "paste-clipboard" action); prints "pasted HEX" once the paste is done
    copy HEX     the view holds the UTF-8 bytes HEX (space-separated pairs), all of them selected,
                 and copies them to the clipboard, as its Ctrl+C does; prints "copied"
    select HEX   the view holds the UTF-8 bytes HEX, all selected (for a drag out); prints "selected"
    clear        the view holds nothing; prints "cleared"
    text         prints "text HEX", the view's whole text as UTF-8
HEX is empty for an empty text. The program ends when its input ends.
"""
import os
import sys

# On the X display the test gives (unless GDK_BACKEND names another back end, such as wayland),
# with no accessibility bridge (which would look for a session bus, and start one where there is
# none) and no settings written anywhere.
os.environ.setdefault("GDK_BACKEND", "x11")
os.environ["NO_AT_BRIDGE"] = "1"
os.environ["GSETTINGS_BACKEND"] = "memory"

import gi  # noqa: E402  (after the environment is set)

gi.require_version("Gtk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import GdkX11, GLib, Gtk  # noqa: E402  (after the versions are required)


def hex_of(text):
    return text.encode("utf-8", "surrogatepass").hex(" ")


def text_of(hexadecimal):
    return bytes.fromhex(hexadecimal).decode("utf-8")


class View:
    def __init__(self):
        self.window = Gtk.Window(title="Vista GTK")
        self.window.set_default_size(400, 300)
        self.view = Gtk.TextView()
        self.buffer = self.view.get_buffer()
        self.buffer.connect("paste-done", self.pasted)
        self.window.add(self.view)
        self.window.connect("map-event", self.mapped)
        self.window.connect("destroy", Gtk.main_quit)
        self.window.show_all()
        self.announced = False
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, self.command)

    def say(self, line):
        print(line, flush=True)

    def whole(self):
        return self.buffer.get_text(self.buffer.get_start_iter(), self.buffer.get_end_iter(), True)

    def mapped(self, *_):
        if not self.announced:
            self.announced = True
            window = self.window.get_window()
            self.say("ready %d" % (window.get_xid() if isinstance(window, GdkX11.X11Window) else 0))
        return False

    def pasted(self, *_):
        self.say("pasted " + hex_of(self.whole()))

    def hold_selected(self, hexadecimal):
        self.buffer.set_text(text_of(hexadecimal))
        self.buffer.select_range(self.buffer.get_start_iter(), self.buffer.get_end_iter())

    def command(self, source, condition):
        line = sys.stdin.readline()
        if not line:
            Gtk.main_quit()
            return False
        word, _, argument = line.rstrip("\n").partition(" ")
        if word == "paste":
            self.buffer.set_text("")
            self.view.emit("paste-clipboard")
        elif word == "copy":
            self.hold_selected(argument)
            self.view.emit("copy-clipboard")
            self.say("copied")
        elif word == "select":
            self.hold_selected(argument)
            self.say("selected")
        elif word == "clear":
            self.buffer.set_text("")
            self.say("cleared")
        elif word == "text":
            self.say("text " + hex_of(self.whole()))
        else:
            self.say("unknown " + word)
        return True


if __name__ == "__main__":
    View()
    Gtk.main()
