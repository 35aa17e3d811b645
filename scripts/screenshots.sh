#!/usr/bin/env bash
# Makes docs/main-window.png and docs/search-window.png from the real program:
# ombrivo_with_hosts of the build in BUILD (build/ by default) pointed at a
# local server of small Turkish pages, run on its own Xvfb, its search window
# opened by typing into the search box as a user would.
#
#   bash scripts/screenshots.sh
#
# Installs what it needs beyond scripts/deps.sh (xdotool, optipng) with apt, sudo when not root.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$repo/build}
out=$repo/docs
term="İstanbul gezi rehberi"

bash "$repo/scripts/deps.sh" xdotool optipng
python=/usr/bin/python3

[ -f "$build/CMakeCache.txt" ] || cmake -S "$repo" -B "$build" >/dev/null
cmake --build "$build" --target ombrivo_with_hosts -j "$(nproc)" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrivo-shots.XXXXXX")
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# One server stands in for the home site and the three search services: their
# addresses differ by path, and every page is ours, so nobody's content is shown.
cat >"$work/server.py" <<'PY'
import html, sys, urllib.parse
from http.server import HTTPServer, BaseHTTPRequestHandler

# The top search pane carries the program's advice strip over its first 25 px.
PAGE = """<!DOCTYPE html><html lang="tr"><head><meta charset="utf-8"><title>{title}</title>
<style>
body {{ font-family: DejaVu Sans, sans-serif; margin: 0; padding-top: {top}px; color: #222; background: {bg}; }}
header {{ background: {accent}; color: #fff; padding: 10px 18px; font-size: 20px; font-weight: bold; }}
main {{ padding: 6px 18px; font-size: 14px; }}
.r {{ margin: 9px 0; }} .r a {{ color: #1a4fa0; font-size: 15px; }} .u {{ color: #2a7a2a; font-size: 12px; }}
</style></head><body><header>{title}</header><main>{body}</main></body></html>"""

RESULTS = [
    ("Ayasofya ve Sultanahmet: bir günlük yürüyüş", "/gezi/tarihi-yarimada",
     "Tarihî Yarımada'nın camileri, sarnıçları ve müzeleri için sabah erken yola çıkın."),
    ("Boğaz'da vapur turu: iskeleler ve saatler", "/gezi/bogaz-vapuru",
     "Eminönü'nden Anadolu Kavağı'na uzanan hat, kıyı köylerinde duraklar."),
    ("Kadıköy çarşısında ne yenir?", "/gezi/kadikoy",
     "Balıkçılar, şarküteriler ve kahveciler: çarşının sokak sokak rehberi."),
    ("Adalar'a günübirlik gezi", "/gezi/adalar",
     "Büyükada'da bisiklet, Heybeliada'da çam ormanları arasında yürüyüş."),
]

def render(title, bg, accent, body, top=0):
    return PAGE.format(title=title, bg=bg, accent=accent, body=body, top=top)

def results(term, label):
    rows = "".join(
        f'<div class="r"><a href="{u}">{html.escape(t)}</a><div class="u">127.0.0.1{u}</div>'
        f"<div>{html.escape(d)}</div></div>" for t, u, d in RESULTS)
    return f"<p><b>{html.escape(term)}</b> için {label} sonuçları:</p>{rows}"

class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        q = urllib.parse.parse_qs(url.query)
        if url.path == "/":
            page = render(title="Ombrivo Ana Sayfası", bg="#f4f7fb", accent="#1a5fae", body=
                "<h2>Hoş geldiniz!</h2><p>Ombrivo ile web sayfalarını açık ya da gizli dolaşın.</p>"
                "<ul><li>Beş sekme, her birinin kendi geçmişi</li>"
                "<li>Altı ülkeden vekil sunucularla gizli dolaşma</li>"
                "<li>Üç arama hizmetini birden soran arama penceresi</li>"
                "<li>Sayfaları kaydetme seçenekleri</li></ul>"
                "<p>Sağ üstteki kutuya aramak istediğiniz kelimeleri yazıp Enter'a basın.</p>")
        elif url.path == "/ombrivo.htm":
            page = render(title="Ombrivo", bg="#fff", accent="#3a8a5a",
                               body="<p>Yeni sekmeye hoş geldiniz.</p>")
        elif url.path == "/bin/search":
            page = render(title="Arama A", bg="#fff", accent="#6a3aa0", top=25,
                               body=results(q.get("p", [""])[0], "A servisinin"))
        elif url.path == "/search":
            page = render(title="Arama B", bg="#fff", accent="#2a70c8",
                               body=results(q.get("q", [""])[0], "B servisinin"))
        elif url.path == "/src/":
            page = render(title="Türkçe Arama", bg="#fff", accent="#c0392b",
                               body=results(q.get("q", [""])[0], "Türkçe arama"))
        else:
            page = render(title="Örnek sayfa", bg="#fff", accent="#555", body="<p>Örnek sayfa.</p>")
        data = page.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        with open(sys.argv[2], "a") as log:
            print(url.path, file=log)

    def log_message(self, *args):
        pass

server = HTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1], "w") as port_file:
    print(server.server_address[1], file=port_file)
server.serve_forever()
PY
: >"$work/served"
"$python" "$work/server.py" "$work/port" "$work/served" &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "the page server did not start" >&2; exit 1; }
host=127.0.0.1:$(cat "$work/port")

# A display number nobody holds.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$display
for _ in $(seq 1 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The engine's sandbox needs user namespaces, which some containers lack.
bwrap --ro-bind / / --dev /dev true 2>/dev/null || export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_DATA_HOME="$work/home/.local/share"
# A session bus of our own, ended by its PID; no accessibility bridge, whose bus would outlive the run.
export NO_AT_BRIDGE=1
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/bus.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
"$build/tests/ombrivo_with_hosts" --home="$host" --yahoo="$host" --google="$host" --tr-search="$host" \
  >"$work/program.log" 2>&1 &
pids+=($!)

wait_served() {  # $1: a path the server must have answered, within 30 s
  for _ in $(seq 1 300); do grep -qx "$1" "$work/served" && return 0; sleep 0.1; done
  echo "the page $1 was never asked for; program log:" >&2
  cat "$work/program.log" >&2
  exit 1
}

shoot() {  # $1: window id, $2: output file
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$work/shot.png"
  # A palette of 256 colours keeps the picture readable at a fraction of the size.
  convert "$work/shot.png" -dither None -colors 256 -define png:compression-level=9 "PNG8:$2"
  optipng -quiet -o5 "$2"
  echo "$2: ${WIDTH}x${HEIGHT}, $(($(stat -c %s "$2") / 1024)) KiB"
}

main=$(xdotool search --sync --onlyvisible --name '^Ombrivo' | head -n1)
wait_served /
sleep 3
mkdir -p "$out"
shoot "$main" "$out/main-window.png"

# The search box sits at (880, 8) in the main window's top panel; a click clears it.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 940)) $((Y + 18)) click 1
sleep 0.5
xdotool type --delay 60 "$term"
xdotool key Return
search=$(xdotool search --sync --onlyvisible --name 'Arama Sayfaları' | head -n1)
for p in /bin/search /search /src/; do wait_served "$p"; done
sleep 3
shoot "$search" "$out/search-window.png"
