#!/usr/bin/python3
"""Reads the running program's main window through the accessibility bus.

Usage: main_window_bus.py PROGRAM

PROGRAM takes its hosts on its command line (ombrivo_with_hosts); this script
serves its pages on a port of 127.0.0.1 the system hands out and points every
host there. The program runs with a fresh HOME on an accessibility bus of this
script's own (the test runs under its own dbus-run-session too), and is ended
by its process id. Every wait is bounded.
"""
import contextlib
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

WAIT = 30  # seconds, for each thing awaited

PAGES = {
    "/": "Ana Sayfa",
    "/ombrivo.htm": "Hoş Geldiniz",
}


class Site(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        title = PAGES.get(self.path.split("?")[0])
        body = (f'<html><head><meta charset="utf-8"><title>{title or "Yok"}</title></head>'
                f"<body>{title or 'Yok'}</body></html>").encode("utf-8")
        self.send_response(200 if title else 404)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def wait_for(what, probe, timeout=WAIT):
    """probe() until it returns something true; fails the test after `timeout`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # the tree changes under a reader: try again
            last_error = error
        time.sleep(0.2)
    raise AssertionError(f"not found within {timeout} s: {what} (last error: {last_error!r})")


def start_a11y_bus(folder):
    """A bus daemon as the accessibility launcher would start one, at a known address."""
    address = "unix:path=" + os.path.join(folder, "a11y-bus")
    env = dict(os.environ, AT_SPI_BUS_ADDRESS=address)
    daemon = subprocess.Popen(
        ["dbus-daemon", "--config-file=/usr/share/defaults/at-spi2/accessibility.conf", "--nofork",
         "--address=" + address], env=env, stderr=subprocess.DEVNULL)
    wait_for("the accessibility bus socket", lambda: os.path.exists(os.path.join(folder, "a11y-bus")))
    return daemon, address


def serve_pages():
    """The page server, on a port of 127.0.0.1 the system hands out, and its host."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Site)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"127.0.0.1:{server.server_address[1]}"


def start_program(program, host, home, address, **popen):
    """The program with every host at `host`, a fresh HOME and the accessibility bus at `address`."""
    env = dict(os.environ, HOME=home, AT_SPI_BUS_ADDRESS=address)
    env.pop("NO_AT_BRIDGE", None)
    return subprocess.Popen(
        [program, "--home=" + host, "--proxies=" + host, "--yahoo=" + host, "--google=" + host,
         "--tr-search=" + host], env=env, **popen)


def end(process, name):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            print(f"{name} did not end on SIGTERM; killing it", file=sys.stderr)
            process.kill()
            process.wait(timeout=10)


@contextlib.contextmanager
def program_on_bus(program, prefix, **popen):
    """The program at this script's page server, on an accessibility bus of
    its own with a fresh HOME; yields (process, home, pyatspi). Everything it
    started ends with the block."""
    server, host = serve_pages()
    home = tempfile.mkdtemp(prefix=prefix)
    daemon = process = None
    try:
        daemon, address = start_a11y_bus(home)
        # Before pyatspi is loaded: it reads the address once.
        os.environ["AT_SPI_BUS_ADDRESS"] = address
        import pyatspi

        process = start_program(program, host, home, address, **popen)
        yield process, home, host, pyatspi
    finally:
        if process is not None:
            end(process, "the program")
        if daemon is not None:
            end(daemon, "the accessibility bus")
        server.shutdown()
        server.server_close()
        shutil.rmtree(home, ignore_errors=True)


# The tabs' names once the program's five pages have arrived: each page's
# title, then the tab's place, which tells the four alike apart.
EXPECTED_TABS = [f"{title}, sekme {n} / 5" for n, title in enumerate([PAGES["/"]] + [PAGES["/ombrivo.htm"]] * 4, 1)]


def tabs_loaded(frame):
    import pyatspi
    lists = [n for n in walk(frame) if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST]
    if len(lists) != 1:
        return None
    names = [lists[0].getChildAtIndex(i).name for i in range(lists[0].childCount)]
    return names if names == EXPECTED_TABS else None


def main_window(pyatspi, pid):
    """The main window of the program with process id `pid` on the bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.get_process_id() != pid:
            continue
        for k in range(app.childCount):
            frame = app.getChildAtIndex(k)
            if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME and frame.name.endswith("Ombrivo"):
                return frame
    return None


def walk(node, depth=0):
    yield node
    if depth > 40:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    with program_on_bus(sys.argv[1], "ombrivo-a11y-") as (program_process, home, host, pyatspi):

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == program_process.pid:
                    return app
            return None

        app = wait_for("the program on the accessibility bus", application)

        def main_window():
            for i in range(app.childCount):
                frame = app.getChildAtIndex(i)
                if frame is not None and frame.getRole() == pyatspi.ROLE_FRAME and \
                        frame.name.endswith("Ombrivo"):
                    return frame
            return None

        frame = wait_for("the main window", main_window)

        def one(role, name):
            found = [n for n in walk(frame) if n.getRole() == role and n.name == name]
            return found[0] if len(found) == 1 else None

        address_box = wait_for("the address box 'Adres'", lambda: one(pyatspi.ROLE_TEXT, "Adres"))
        assert address_box.description == "Dolaşmak İstediğiniz Adresi Buraya Yazınız", address_box.description
        go = wait_for("the Go button 'Git'", lambda: one(pyatspi.ROLE_PUSH_BUTTON, "Git"))
        assert go.description == "Adrese Git", go.description

        # The tabs carry their captions, which follow the titles of the pages
        # the program loaded from the page server.
        wait_for(f"the five tabs named {EXPECTED_TABS}", lambda: tabs_loaded(frame))

        text = address_box.queryText()
        shown = text.getText(0, text.characterCount)
        assert shown == f"http://{host}/", shown
        print("found: Adres, Git and the tabs", EXPECTED_TABS)

        # The history list is a combo box whose value is the chosen item (the
        # home address, its only one) and whose child is the list of items.
        from gi.repository import Atspi
        history = wait_for("the history list 'Geçmiş'", lambda: one(pyatspi.ROLE_COMBO_BOX, "Geçmiş"))
        assert Atspi.Value.get_text(history) == host, Atspi.Value.get_text(history)
        assert history.childCount == 1, history.childCount
        items = [n.name for n in walk(history.getChildAtIndex(0)) if n.getRole() == pyatspi.ROLE_TABLE_CELL]
        assert host in items, items
        print("found: the history list", host, "with its items", items)

        # The state holders (two hidden edits, the hidden grid's cells) are not there.
        holders = [(n.getRole(), n.name) for n in walk(frame)
                   if (n.getRole() == pyatspi.ROLE_TEXT and
                       n.queryText().getText(0, -1) in ("1", "0")) or
                   (n.getRole() == pyatspi.ROLE_LABEL and
                    (n.name in ("0", "1") or n.name in [f"Sayfa {i}" for i in range(1, 6)]))]
        assert holders == [], holders
        print("found no state holders")

        def window(name):
            for i in range(app.childCount):
                w = app.getChildAtIndex(i)
                if w is not None and w.name == name and w.getState().contains(pyatspi.STATE_SHOWING):
                    return w
            return None

        def press(node):
            action = node.queryAction()
            action.doAction(0)

        # The save window, shown as its button shows it, is named after its
        # purpose, and its Kapat closes it.
        press(wait_for("the save options button", lambda: one(pyatspi.ROLE_PUSH_BUTTON, "Kaydetme Seçenekleri")))
        save = wait_for("the save window 'Kaydetme Seçenekleri'", lambda: window("Kaydetme Seçenekleri"))
        close = [n for n in walk(save) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Kapat"]
        assert len(close) == 1, [n.name for n in walk(save)]
        press(close[0])
        wait_for("the save window closed", lambda: window("Kaydetme Seçenekleri") is None)
        print("found: the save window 'Kaydetme Seçenekleri'")

        # The search window's panes are named after their services.
        press(wait_for("the search button", lambda: one(pyatspi.ROLE_PUSH_BUTTON, "Ara")))
        search = wait_for("the search window", lambda: window("Ombrivo / Arama Sayfaları"))
        panes = ["Yahoo", "Google", "Türkçe Arama"]
        named = wait_for(f"the panes {panes}", lambda: [n.name for n in walk(search)
                                                        if n.getRole() == pyatspi.ROLE_PANEL and n.name in panes])
        assert named == panes, named
        print("found: the search panes", named)


if __name__ == "__main__":
    main()
