#!/usr/bin/env python3
"""Local sites for the side-by-side benchmark, each on 127.0.0.1 at a port
the system picks, so that two benchmarks on one machine never share one.

A site serves its home page (/) and the welcome page (/ombrivo.htm); every
page sends a beacon from its onload handler, and the arrival of each beacon
is kept with its CLOCK_MONOTONIC time, so the driver can set it against the
moment it started a program. On the home page of the popup site each click
opens a window with window.open (the program gives a page only a few
windows it did not ask for), each a page with a beacon of its own; the page
/done.htm marks the end of a series of commands. On a site that watches
showing, every page also sends "shown-<page>" once it is visible and has
been drawn, so that a tab's page shows when the user turns to it.

Run as a script it serves one site and writes "port N", then one line per
beacon, "<seconds> <page>", flushed at once:

    beacon_server.py [--popups]
"""
import argparse
import http.server
import sys
import threading
import time

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{title}</title></head>
<body style="height: 100vh; margin: 0"><h1>{title}</h1><p>Ölçüm sayfası: {page}</p>
<script>{script}onload = () => fetch('/beacon?page={page}', {{cache: 'no-store'}});</script>
</body></html>
"""


# A hidden page draws no frames; the first frame after it turns visible is
# when the user sees it. The beacon goes from the task after that frame.
SHOWN = """let shown = false;
function show() {{
  if (shown || document.visibilityState !== 'visible') return;
  shown = true;
  requestAnimationFrame(() => setTimeout(() => fetch('/beacon?page=shown-{page}', {{cache: 'no-store'}})));
}}
document.addEventListener('visibilitychange', show);
addEventListener('load', show);
"""


def page(title, name, script=""):
    return PAGE.format(title=title, page=name, script=script).encode()


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that moves on to the next page closes the connection of
        # the one it was given: each of the Go commands does. No fault of the site.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


class Site:
    """One site on its own port, serving from a thread of its own."""

    def __init__(self, popups=False, on_beacon=None, shown=False):
        home = page("Ana Sayfa", "home", SHOWN.format(page="home") if shown else "")
        if popups:
            opener = "let n = 0; onclick = () => window.open('/popup.htm?n=' + n++);"
            home = page("Açılır Pencereler", "home", opener)
        self.pages = {
            "/": home,
            "/ombrivo.htm": page("Hoş Geldiniz", "welcome", SHOWN.format(page="welcome") if shown else ""),
            "/popup.htm": page("Açılan", "popup"),
            "/done.htm": page("Bitti", "done"),
        }
        self.beacons = []
        self.lock = threading.Lock()
        self.on_beacon = on_beacon
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"
            # The headers and the body go out in two writes; with Nagle's algorithm
            # the second waits for the client's delayed ACK, up to 40 ms at random,
            # which is the site's delay and not the browser's.
            disable_nagle_algorithm = True

            def do_GET(self):
                # Taken first: the handler's own work must not count as load time.
                now = time.monotonic()
                path, _, query = self.path.partition("?")
                if path == "/beacon":
                    name = dict(p.partition("=")[::2] for p in query.split("&")).get("page", "?")
                    site.beacon(now, name)
                    self.reply(204, b"", "text/plain")
                elif path in site.pages:
                    self.reply(200, site.pages[path], "text/html; charset=utf-8")
                else:
                    self.reply(404, b"", "text/plain")

            def reply(self, status, body, kind):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = Server(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.host = f"127.0.0.1:{self.port}"
        self.url = f"http://{self.host}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def beacon(self, now, name):
        with self.lock:
            self.beacons.append((now, name))
        if self.on_beacon:
            self.on_beacon(now, name)

    def mark(self):
        with self.lock:
            return len(self.beacons)

    def since(self, mark):
        with self.lock:
            return list(self.beacons[mark:])

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--popups", action="store_true")
    args = p.parse_args()

    def write(now, name):
        sys.stdout.write(f"{now:.6f} {name}\n")
        sys.stdout.flush()

    site = Site(args.popups, write)
    print(f"port {site.port}", flush=True)
    try:
        site.thread.join()
    except KeyboardInterrupt:
        site.close()


if __name__ == "__main__":
    main()
