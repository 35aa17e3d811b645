#!/usr/bin/python3
"""The keyboard's way into the pages of the running program, as a screen
reader hears it on the accessibility bus.

Usage: page_reach_bus.py PROGRAM

The program runs on an X display of this script's own, so that its window is
the only one there and the keys synthesised for it reach it, and on an
accessibility bus of its own (see main_window_bus.py). Every wait is bounded.
"""
import contextlib
import os
import subprocess
import sys
import time

import main_window_bus as bus

WAIT = bus.WAIT
TAB, SHIFT = 23, 50  # key codes of Tab and the left Shift on the X server's default map

LINKS = ["Birinci bağlantı", "İkinci bağlantı"]
bus.PAGES.update({"/ikinci": "İkinci Sayfa", "/bin/search": "Yahoo Sonuçları", "/search": "Google Sonuçları",
                  "/src/": "Türkçe Sonuçlar"})
CONTROL, L, RETURN = 37, 46, 36


class Site(bus.Site):
    """Every page has its title as its text, then two links."""

    def do_GET(self):
        title = bus.PAGES.get(self.path.split("?")[0]) or "Yok"
        links = " ".join(f'<a href="/{i}">{text}</a>' for i, text in enumerate(LINKS))
        body = (f'<html><head><meta charset="utf-8"><title>{title}</title></head>'
                f"<body><p>{title}</p>{links}</body></html>").encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


@contextlib.contextmanager
def own_display():
    """An Xvfb of this script's own, on a display number it picks itself."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise AssertionError("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    try:
        yield
    finally:
        bus.end(server, "Xvfb")


class Listener:
    """The focus as the bus tells it, press by press."""

    def __init__(self, pyatspi):
        from gi.repository import Atspi, GLib
        self.Atspi, self.context = Atspi, GLib.MainContext.default()
        self.focused = []
        self.notices = []
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self.notice, "object:state-changed:showing")

    def heard(self, event):
        if event.detail1 != 1:
            return
        try:
            self.focused.append((event.source.getRoleName(), event.source.name))
        except Exception as error:  # gone already
            self.focused.append(("?", repr(error)))

    def notice(self, event):
        try:
            if event.detail1 == 1 and event.source.getRoleName() == "notification":
                self.notices.append(event.source.name)
        except Exception:  # gone already
            pass

    def pump_until(self, done, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.context.pending():
                self.context.iteration(False)
            if done():
                return True
            time.sleep(0.02)
        return False

    def press(self, backwards=False, expect=None):
        """One Tab (or Shift+Tab); the focus it lands on, once the bus has
        been quiet for a moment after it. Given `expect`, the quiet moment
        starts once that focus has been told (or the wait is over): a loaded
        machine may tell the page's element well after the view itself."""
        before = len(self.focused)
        if backwards:
            self.Atspi.generate_keyboard_event(SHIFT, None, self.Atspi.KeySynthType.PRESS)
        self.Atspi.generate_keyboard_event(TAB, None, self.Atspi.KeySynthType.PRESSRELEASE)
        if backwards:
            self.Atspi.generate_keyboard_event(SHIFT, None, self.Atspi.KeySynthType.RELEASE)
        if not self.pump_until(lambda: len(self.focused) > before):
            return before, None
        if expect is not None:
            self.pump_until(lambda: self.focused[-1] == expect)
        # The page's element is told from the page's own process, after the
        # window's own controls: the last word of a press counts.
        settled = [len(self.focused), time.monotonic()]

        def quiet():
            if len(self.focused) != settled[0]:
                settled[:] = [len(self.focused), time.monotonic()]
            return time.monotonic() - settled[1] > 0.5
        self.pump_until(quiet)
        return before, self.focused[-1]


def main():
    bus.Site = Site
    with own_display(), bus.program_on_bus(sys.argv[1], "ombrivo-reach-") as (process, home, host, pyatspi):
        from gi.repository import Atspi

        listener = Listener(pyatspi)
        frame = bus.wait_for("the main window", lambda: bus.main_window(pyatspi, process.pid))
        bus.wait_for("the five pages loaded", lambda: bus.tabs_loaded(frame))
        # The window is the display's only one; with the pointer over it, it has the keyboard.
        Atspi.generate_mouse_event(640, 512, "abs")

        # From the search button, forwards, twice round: the page's first
        # link comes right after the tab, then its second, then the bar.
        ara = [n for n in bus.walk(frame) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Ara"][0]
        ara.queryComponent().grabFocus()
        assert listener.pump_until(lambda: listener.focused and listener.focused[-1] == ("push button", "Ara"))
        forwards = [("page tab", bus.EXPECTED_TABS[0]), ("link", LINKS[0]), ("link", LINKS[1]), ("push button", "Durdur")]
        for round_number in (1, 2):
            landed = [listener.press(expect=f)[1] for f in forwards]
            assert landed == forwards, f"round {round_number} forwards: {landed}"
            # Round to the search button again.
            for _ in range(40):
                if listener.press()[1] == ("push button", "Ara"):
                    break
            else:
                raise AssertionError("Tab did not come round to the search button")
        print("forwards, twice:", forwards)

        # Backwards from the Stop button, twice: the last link first.
        backwards = [("link", LINKS[1]), ("link", LINKS[0])]
        for round_number in (1, 2):
            stop = [n for n in bus.walk(frame) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Durdur"][0]
            stop.queryComponent().grabFocus()
            assert listener.pump_until(lambda: listener.focused[-1] == ("push button", "Durdur"))
            landed = [listener.press(backwards=True, expect=f)[1] for f in backwards]
            assert landed == backwards, f"round {round_number} backwards: {landed}"
            left = listener.press(backwards=True)[1]
            assert left is not None and left[0] != "link", f"Shift+Tab stayed in the page: {left}"
        print("backwards, twice:", backwards)

        # Ctrl+Tab from inside a page: the next tab, named with its place, and
        # no control of the bar on the way; Ctrl+Shift+Tab back.
        tab = [n for n in bus.walk(frame) if n.getRole() == pyatspi.ROLE_PAGE_TAB and n.name == bus.EXPECTED_TABS[0]][0]
        tab.queryComponent().grabFocus()
        assert listener.pump_until(lambda: listener.focused[-1] == ("page tab", bus.EXPECTED_TABS[0]))
        assert listener.press(expect=("link", LINKS[0]))[1] == ("link", LINKS[0])
        for keys, expected in ((["Control"], bus.EXPECTED_TABS[1]), (["Control", "Shift"], bus.EXPECTED_TABS[0])):
            before = len(listener.focused)
            for k in keys:
                Atspi.generate_keyboard_event({"Control": CONTROL, "Shift": SHIFT}[k], None, Atspi.KeySynthType.PRESS)
            Atspi.generate_keyboard_event(TAB, None, Atspi.KeySynthType.PRESSRELEASE)
            for k in reversed(keys):
                Atspi.generate_keyboard_event({"Control": CONTROL, "Shift": SHIFT}[k], None, Atspi.KeySynthType.RELEASE)
            assert listener.pump_until(lambda: listener.focused[-1] == ("page tab", expected)), listener.focused[before:]
            passed = [f for f in listener.focused[before:] if f[0] not in ("page tab", "page tab list")]
            assert passed == [], f"{'+'.join(keys)}+Tab passed {passed}"
        print("Ctrl+Tab and Ctrl+Shift+Tab from a page:", bus.EXPECTED_TABS[1], bus.EXPECTED_TABS[0])

        # Every object that took the focus on the way is named; the view that
        # holds a page is passed over, and carries its page's name.
        unnamed = [f for f in listener.focused if not f[1] and f[0] not in ("page tab list",)]
        assert unnamed == [], unnamed
        areas = [n.name for n in bus.walk(frame) if n.getRole() == pyatspi.ROLE_REDUNDANT_OBJECT]
        assert bus.PAGES["/"] in areas and areas.count(bus.PAGES["/ombrivo.htm"]) == 4, areas
        print("the page areas:", areas)

        # A page asked for by keyboard: Ctrl+L, its address, Enter. Its load is
        # told with its title, wherever the keyboard is.
        listener.notices.clear()
        Atspi.generate_keyboard_event(CONTROL, None, Atspi.KeySynthType.PRESS)
        Atspi.generate_keyboard_event(L, None, Atspi.KeySynthType.PRESSRELEASE)
        Atspi.generate_keyboard_event(CONTROL, None, Atspi.KeySynthType.RELEASE)
        assert listener.pump_until(lambda: listener.focused[-1] == ("text", "Adres"))
        Atspi.generate_keyboard_event(0, f"http://{host}/ikinci", Atspi.KeySynthType.STRING)
        Atspi.generate_keyboard_event(RETURN, None, Atspi.KeySynthType.PRESSRELEASE)
        told = "İkinci Sayfa yüklendi"
        assert listener.pump_until(lambda: told in listener.notices), listener.notices
        # No other tab's load was told meanwhile, nor this one twice.
        listener.pump_until(lambda: False, timeout=1)
        assert listener.notices == [told], listener.notices
        print("told:", listener.notices)

        # The search window comes up with the focus in the top pane, which is
        # told by its service; Tab goes into its page, and on into the next
        # pane, which is told with its service and its page.
        listener.notices.clear()
        search_box = [n for n in bus.walk(frame) if n.getRole() == pyatspi.ROLE_TEXT and n.name == "Arama"][0]
        search_box.queryComponent().grabFocus()
        assert listener.pump_until(lambda: listener.focused[-1] == ("text", "Arama"))
        Atspi.generate_keyboard_event(0, "gezi", Atspi.KeySynthType.STRING)
        Atspi.generate_keyboard_event(RETURN, None, Atspi.KeySynthType.PRESSRELEASE)
        assert listener.pump_until(lambda: listener.notices), "nothing told as the search window came up"
        assert listener.notices[0].startswith("Yahoo"), listener.notices

        def search_window():
            app = frame.parent
            for i in range(app.childCount):
                w = app.getChildAtIndex(i)
                if w is not None and w.name == "Ombrivo / Arama Sayfaları" and \
                        w.getState().contains(pyatspi.STATE_SHOWING):
                    return w
            return None
        window = bus.wait_for("the search window", search_window)
        results = [bus.PAGES[p] for p in ("/bin/search", "/search", "/src/")]
        bus.wait_for(f"the panes' pages {results}", lambda: sorted(
            n.name for n in bus.walk(window) if n.getRole() == pyatspi.ROLE_REDUNDANT_OBJECT) == sorted(results))
        listener.notices.clear()
        assert listener.press()[1] == ("link", LINKS[0])
        assert listener.press()[1] == ("link", LINKS[1])
        assert listener.press()[1] == ("link", LINKS[0])
        assert listener.notices == ["Google: " + bus.PAGES["/search"]], listener.notices
        print("the search panes told:", listener.notices)


if __name__ == "__main__":
    main()
