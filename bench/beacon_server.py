#!/usr/bin/env python3
"""Local site for the side-by-side benchmark.

Serves the home page (/) and the welcome page (/ombrivo.htm); each sends a
beacon from its onload handler, and the arrival of every beacon is written
to stdout as "<CLOCK_MONOTONIC seconds> <page>", flushed at once, so the
driver can set it against the moment it started a program. The first line
is "port N": with PORT 0 the system picks a free one, and since the socket
is bound before anything is built against N, nobody can take it meanwhile.

    beacon_server.py PORT
"""
import http.server
import sys
import time

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{title}</title></head>
<body><h1>{title}</h1><p>Ölçüm sayfası: {page}</p>
<script>onload = () => fetch('/beacon?page={page}', {{cache: 'no-store'}});</script>
</body></html>
"""

PAGES = {
    "/": PAGE.format(title="Ana Sayfa", page="home").encode(),
    "/ombrivo.htm": PAGE.format(title="Hoş Geldiniz", page="welcome").encode(),
}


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
            page = dict(p.partition("=")[::2] for p in query.split("&")).get("page", "?")
            sys.stdout.write(f"{now:.6f} {page}\n")
            sys.stdout.flush()
            self.reply(204, b"", "text/plain")
        elif path in PAGES:
            self.reply(200, PAGES[path], "text/html; charset=utf-8")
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


def main():
    port = int(sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    print(f"port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
