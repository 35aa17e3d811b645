#!/usr/bin/python3
"""Reads the running program's main window through the accessibility bus.

Usage: main_window_bus.py PROGRAM

PROGRAM takes its hosts on its command line (ombrivo_with_hosts); this script
serves its pages on a port of 127.0.0.1 the system hands out and points every
host there. The program runs with a fresh HOME on an accessibility bus of this
script's own (the test runs under its own dbus-run-session too), and is ended
by its process id. Every wait is bounded.
"""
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


def walk(node, depth=0):
    yield node
    if depth > 40:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    program = sys.argv[1]
    server, host = serve_pages()

    home = tempfile.mkdtemp(prefix="ombrivo-a11y-")
    daemon = program_process = None
    try:
        daemon, address = start_a11y_bus(home)
        # Before pyatspi is loaded: it reads the address once.
        os.environ["AT_SPI_BUS_ADDRESS"] = address
        import pyatspi

        program_process = start_program(program, host, home, address)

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
        expected_tabs = ["Ana Sayfa"] + ["Hoş Geldiniz"] * 4

        def tabs():
            lists = [n for n in walk(frame) if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST]
            if len(lists) != 1:
                return None
            names = [lists[0].getChildAtIndex(i).name for i in range(lists[0].childCount)]
            return names if names == expected_tabs else None

        wait_for(f"the five tabs named {expected_tabs}", tabs)

        text = address_box.queryText()
        shown = text.getText(0, text.characterCount)
        assert shown == f"http://{host}/", shown
        print("found: Adres, Git and the tabs", expected_tabs)
    finally:
        if program_process is not None:
            end(program_process, "the program")
        if daemon is not None:
            end(daemon, "the accessibility bus")
        server.shutdown()
        server.server_close()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
