#!/usr/bin/python3
"""Closes the running program's main window as the window manager does, while
an assistive technology listens to it, and checks that the program ends
without a word on its standard error.

Usage: shutdown_is_silent.py PROGRAM CLOSE_WINDOW

PROGRAM takes its hosts on its command line (ombrivo_with_hosts) and finds
them all at this script's page server, on a port of 127.0.0.1 the system hands
out. It runs with a fresh HOME on an accessibility bus of this script's own;
CLOSE_WINDOW sends the close request to its windows. Every wait is bounded.
"""
import subprocess
import sys
import tempfile
import time

from main_window_bus import WAIT, main_window, program_on_bus, tabs_loaded, wait_for


def main():
    program, close_window = sys.argv[1], sys.argv[2]
    errors = tempfile.TemporaryFile()
    with program_on_bus(program, "ombrivo-shutdown-", stderr=errors) as (program_process, _, _, pyatspi):
        from gi.repository import GLib

        frame = wait_for("the main window on the accessibility bus", lambda: main_window(pyatspi, program_process.pid))

        # Listening makes the program tell the bus about every change, its
        # windows' teardown included, as it does for a screen reader.
        heard = []
        for event in ("object:children-changed", "object:state-changed", "object:property-change", "window"):
            pyatspi.Registry.registerEventListener(heard.append, event)

        # Closed as a user closes it: once its pages are there. Page processes
        # still starting up when the program ends complain on their own.
        wait_for("the five pages loaded", lambda: tabs_loaded(frame))

        deadline = time.monotonic() + WAIT
        state = {"closed": False}

        def step():
            if not state["closed"]:
                state["closed"] = subprocess.run([close_window, str(program_process.pid)]).returncode == 0
            if program_process.poll() is not None or time.monotonic() > deadline:
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(200, step)
        pyatspi.Registry.start()

        assert state["closed"], "no window of the program took the close request"
        assert program_process.poll() is not None, f"the program still runs {WAIT} s after its main window was closed"
        assert program_process.returncode == 0, f"the program ended with {program_process.returncode}"
        assert heard, "the listener heard nothing: the program did not talk to the bus"
        errors.seek(0)
        written = errors.read().decode("utf-8", "replace")
        assert written == "", "the program wrote on its standard error:\n" + written
        print(f"closed; {len(heard)} events heard; nothing on standard error")


if __name__ == "__main__":
    main()
