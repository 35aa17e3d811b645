#!/usr/bin/python3
"""What a screen reader says along the main journeys through the program.

Runs the program (ombrivo_with_hosts of a build) on an X display and an
accessibility bus of this script's own, pointed at a page server of this
script on 127.0.0.1, and Orca beside it with a silent speech module and its
debug log. Drives the journeys by keyboard, as a user would, and prints for
each step what Orca would have spoken (the log's "SPEECH OUTPUT" lines).

    bash scripts/deps.sh orca && /usr/bin/python3 scripts/orca_check.py [--orca-first] [BUILD]

--orca-first starts Orca before the program; by default it starts after it,
as a user who turns the screen reader on later does. Exits non-zero when a
step does not say what a user needs. Needs Debian's orca and python3-pyatspi.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "a11y"))
import main_window_bus as bus  # noqa: E402
import page_reach_bus as reach  # noqa: E402

# X key codes of the server's default map.
KEY = {"Tab": 23, "Shift": 50, "Control": 37, "Return": 36, "Escape": 9, "l": 46, "s": 39}

LINKS = reach.LINKS

SILENT_SPEECH = '''
"""A speech server that says nothing: Orca's log still records what it would say."""
from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _one = None

    @staticmethod
    def getFactoryName():
        return "Sessiz"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._one is None:
            SpeechServer._one = SpeechServer()
        return SpeechServer._one

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["Sessiz", "sessiz"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        pass

    def speakCharacter(self, character, acss=None):
        pass

    def speakKeyEvent(self, event, acss=None):
        pass

    def sayAll(self, utteranceIterator, progressCallback):
        pass

    def stop(self):
        pass

    def shutdown(self):
        pass

    def reset(self, text=None, acss=None):
        pass
'''

# Orca's own start, with its log written line by line (it is block-buffered
# otherwise, and little reaches the disk while Orca runs), and without its
# refusal to start beside another user's screen reader of the same name.
LAUNCHER = '''
import builtins, importlib.machinery, sys
log = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
orca = importlib.machinery.SourceFileLoader("orca_cli", "/usr/bin/orca").load_module()
orca.otherOrcas = lambda: False
orca.setProcessName = lambda name: None
sys.exit(orca.main())
'''


class Orca:
    def __init__(self, folder):
        self.folder = folder
        self.log = os.path.join(folder, "orca.log")
        prefs = os.path.join(folder, "orca-prefs")
        os.makedirs(prefs)
        with open(os.path.join(folder, "silentspeech.py"), "w") as f:
            f.write(SILENT_SPEECH)
        with open(os.path.join(folder, "launch_orca.py"), "w") as f:
            f.write(LAUNCHER)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": {"speechServerFactory": "silentspeech", "enableSpeech": True, "firstStart": False,
                                   "startingProfile": ["Default", "default"]},
                       "profiles": {"default": {"profile": ["Default", "default"]}},
                       "pronunciations": {}, "keybindings": {}}, f)
        env = dict(os.environ, PYTHONPATH=folder, LANG="tr_TR.UTF-8", LANGUAGE="tr")
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(folder, "launch_orca.py"), "--debug-file", self.log,
             "--user-prefs", prefs], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.read = 0
        bus.wait_for("Orca listening", lambda: "ATSPI registry initialized" in self.text())

    def text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken_all(self):
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?:\{.*)?$", self.text(), re.MULTILINE)

    def new(self):
        """What Orca has said since the last call."""
        spoken = self.spoken_all()
        fresh, self.read = spoken[self.read:], len(spoken)
        return [s for s in fresh if s.strip()]

    def end(self):
        bus.end(self.process, "Orca")


def key(Atspi, name, *modifiers):
    for m in modifiers:
        Atspi.generate_keyboard_event(KEY[m], None, Atspi.KeySynthType.PRESS)
    Atspi.generate_keyboard_event(KEY[name], None, Atspi.KeySynthType.PRESSRELEASE)
    for m in reversed(modifiers):
        Atspi.generate_keyboard_event(KEY[m], None, Atspi.KeySynthType.RELEASE)


def settle(orca, quiet=1.5, longest=15):
    """Waits until Orca has been quiet for `quiet` seconds; returns what it said."""
    said, last, start = [], time.monotonic(), time.monotonic()
    while time.monotonic() - start < longest:
        fresh = orca.new()
        if fresh:
            said += fresh
            last = time.monotonic()
        elif time.monotonic() - last > quiet:
            break
        time.sleep(0.1)
    return said


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orca-first", action="store_true")
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build"))
    args = parser.parse_args()
    program = os.path.join(args.build, "tests", "ombrivo_with_hosts")
    # Each page: its title, then two links.
    bus.Site = reach.Site
    failures = []

    def step(name, said, needed=None):
        print(f"\n== {name}")
        for s in said:
            print("   " + s)
        if needed and not any(needed in s for s in said):
            failures.append(f"{name}: nothing said with {needed!r}")
            print(f"   !! a user needs to hear {needed!r}")

    folder = tempfile.mkdtemp(prefix="ombrivo-orca-")
    with reach.own_display(), bus.program_on_bus(program, "ombrivo-orca-home-") as (process, home, host, pyatspi):
        from gi.repository import Atspi
        orca = None
        try:
            if args.orca_first:
                # The bus daemon is up; the program has only just been started.
                orca = Orca(folder)

            frame = bus.wait_for("the main window", lambda: bus.main_window(pyatspi, process.pid))
            bus.wait_for("the five pages loaded", lambda: bus.tabs_loaded(frame))
            Atspi.generate_mouse_event(640, 512, "abs")
            if orca is None:
                orca = Orca(folder)
            step("start", settle(orca))

            key(Atspi, "l", "Control")
            Atspi.generate_keyboard_event(0, f"http://{host}/ikinci", Atspi.KeySynthType.STRING)
            step("Ctrl+L and an address typed", settle(orca))
            key(Atspi, "Return")
            step("Enter: the page loads", settle(orca, quiet=3), "İkinci Sayfa yüklendi")

            said = []
            for _ in range(14):
                key(Atspi, "Tab")
                now = settle(orca, quiet=1.0)
                said += now
                if any(LINKS[0] in s for s in now):
                    break
            step("Tab from the address box into the page", said, LINKS[0])

            for n in range(2, 6):
                key(Atspi, "Tab", "Control")
                step(f"Ctrl+Tab to tab {n}", settle(orca), f"sekme {n} / 5")

            # The search: the term typed into the search box, Enter; the panes
            # are named after their services, their pages after their titles.
            search_box = [n for n in bus.walk(frame) if n.getRole() == pyatspi.ROLE_TEXT and n.name == "Arama"][0]
            search_box.queryComponent().grabFocus()
            settle(orca)
            Atspi.generate_keyboard_event(0, "gezi", Atspi.KeySynthType.STRING)
            key(Atspi, "Return")
            step("the search: a term and Enter", settle(orca, quiet=3), "Arama Sayfaları")
            said = []
            for _ in range(3):
                key(Atspi, "Tab")
                said += settle(orca, quiet=1.0)
            step("Tab in the search window", said, LINKS[0])
            key(Atspi, "Escape")
            settle(orca)

            key(Atspi, "s", "Control")
            step("Ctrl+S: the save window", settle(orca), "Kaydetme Seçenekleri")
            key(Atspi, "Escape")
            settle(orca)
        finally:
            if orca is not None:
                orca.end()
    print("\nOrca's log:", orca.log if orca else "(none)")
    if failures:
        print("\n".join(["", "NOT AS A USER NEEDS:"] + failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
