#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""wayland_session.py's reading of a WAYLAND_DEBUG=1 log as each release's libwayland writes it:
every line of one client's protocol, in the form of libwayland 1.21 (Debian 12) and of 1.23
(Debian 13, with the event queue's name and "#"), gives the same messages, and the same window
with the keyboard focus and the same text-input requests. The real logs are read by
wayland_journey_test on the release it runs on; this reads both forms on either."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # Nothing written beside the sources.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wayland_session  # noqa: E402

# One session: the window made, titled and given its app id, the keyboard on it, its text input
# on and told the key field's content type, a menu's popup made and given the keyboard, and the
# clipboard's content told.
# Each line in libwayland 1.21's form; to_1_23 gives the same line as 1.23 writes it.
SESSION = [
    "[ 100.001]  -> wl_compositor@4.create_surface(new id wl_surface@20)",
    "[ 100.002]  -> xdg_wm_base@3.get_xdg_surface(new id xdg_surface@21, wl_surface@20)",
    "[ 100.003]  -> xdg_surface@21.get_toplevel(new id xdg_toplevel@22)",
    '[ 100.004]  -> xdg_toplevel@22.set_title("Zarvento :: Ulbera")',
    '[ 100.004]  -> xdg_toplevel@22.set_app_id("ulbera")',
    "[ 100.005] wl_keyboard@17.enter(31, wl_surface@20, array[0])",
    "[ 100.006] zwp_text_input_v3@25.enter(wl_surface@20)",
    "[ 100.007]  -> zwp_text_input_v3@25.set_content_type(128, 8)",
    '[ 100.008]  -> zwp_text_input_v3@25.set_surrounding_text("", 0, 0)',
    "[ 100.009]  -> wl_compositor@4.create_surface(new id wl_surface@30)",
    "[ 100.010]  -> xdg_wm_base@3.get_xdg_surface(new id xdg_surface@31, wl_surface@30)",
    "[ 100.011]  -> xdg_surface@31.get_popup(new id xdg_popup@32, xdg_surface@21, "
    "xdg_positioner@33)",
    "[ 100.012] wl_keyboard@17.leave(32, wl_surface@20)",
    "[ 100.013] wl_keyboard@17.enter(33, wl_surface@30, array[0])",
    "[ 100.014] wl_data_device@18.selection(wl_data_offer@4278190080)",
]

MESSAGES = [
    ("wl_compositor", 4, "create_surface", "new id wl_surface@20"),
    ("xdg_wm_base", 3, "get_xdg_surface", "new id xdg_surface@21, wl_surface@20"),
    ("xdg_surface", 21, "get_toplevel", "new id xdg_toplevel@22"),
    ("xdg_toplevel", 22, "set_title", '"Zarvento :: Ulbera"'),
    ("xdg_toplevel", 22, "set_app_id", '"ulbera"'),
    ("wl_keyboard", 17, "enter", "31, wl_surface@20, array[0]"),
    ("zwp_text_input_v3", 25, "enter", "wl_surface@20"),
    ("zwp_text_input_v3", 25, "set_content_type", "128, 8"),
    ("zwp_text_input_v3", 25, "set_surrounding_text", '"", 0, 0'),
    ("wl_compositor", 4, "create_surface", "new id wl_surface@30"),
    ("xdg_wm_base", 3, "get_xdg_surface", "new id xdg_surface@31, wl_surface@30"),
    ("xdg_surface", 31, "get_popup", "new id xdg_popup@32, xdg_surface@21, xdg_positioner@33"),
    ("wl_keyboard", 17, "leave", "32, wl_surface@20"),
    ("wl_keyboard", 17, "enter", "33, wl_surface@30, array[0]"),
    ("wl_data_device", 18, "selection", "wl_data_offer@4278190080"),
]


def to_1_23(line):
    """The line as libwayland 1.23 writes it: "{Default Queue} " after the time stamp, and every
    object as interface#id."""
    stamp, rest = line.split("] ", 1)
    return f"{stamp}] {{Default Queue}} {rest}".replace("@", "#")


FORMS = {"libwayland_1_21": lambda line: line, "libwayland_1_23": to_1_23}


class ProtocolLog(unittest.TestCase):
    def read(self, lines, command, *arguments):
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".log") as log:
            log.write("".join(line + "\n" for line in lines))
            log.flush()
            if command is None:
                return [(i, n, m, a.replace("#", "@"))
                        for i, n, m, a in wayland_session.protocol(log.name)]
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                command(log.name, *arguments)
            return output.getvalue().splitlines()

    def test_every_message_is_read_in_both_forms(self):
        for form, convert in FORMS.items():
            with self.subTest(form=form):
                self.assertEqual(self.read([convert(line) for line in SESSION], None), MESSAGES)

    def test_the_window_with_the_keyboard_in_both_forms(self):
        for form, convert in FORMS.items():
            lines = [convert(line) for line in SESSION]
            with self.subTest(form=form, at="the popup"):
                self.assertEqual(self.read(lines, wayland_session.focus),
                                 [wayland_session.POPUP])
            with self.subTest(form=form, at="the window"):
                self.assertEqual(self.read(lines[:9], wayland_session.focus),
                                 ["Zarvento :: Ulbera"])

    def test_app_id_text_input_requests_and_selections_in_both_forms(self):
        for form, convert in FORMS.items():
            lines = [convert(line) for line in SESSION]
            with self.subTest(form=form):
                requests = self.read(lines, wayland_session.text_input, "Zarvento :: Ulbera")
                self.assertEqual(requests, ["set_content_type(128, 8)",
                                            'set_surrounding_text("", 0, 0)'])
                self.assertEqual(self.read(lines, wayland_session.selections), ["1"])
                self.assertEqual(self.read(lines, wayland_session.app_ids), ['"ulbera"'])

    def test_a_discarded_event_is_not_one_the_program_received(self):
        # libwayland 1.23 logs an event for an object already destroyed as "discarded".
        lines = [to_1_23(line) for line in SESSION[:6]]
        lines.append("[ 100.020] {Default Queue} discarded wl_keyboard#17.leave(34, wl_surface#20)")
        self.assertEqual(self.read(lines, wayland_session.focus), ["Zarvento :: Ulbera"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
