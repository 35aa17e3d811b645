#!/usr/bin/env bash
# Idle CPU of the running browser: the whole process tree (the program and
# its web and network processes) sampled over 10 s once the first page has
# loaded and tab 1 is followed. Runs ombrivo_with_hosts of the build in
# BUILD (build/ by default) pointed at a local page.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${SECONDS_TO_SAMPLE:-10}
build=${BUILD:-build}
work=$(mktemp -d)
cleanup() {
  for pid in ${browser_pid:-} ${server_pid:-}; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir -p "$work/site" "$work/home"
printf '<html><head><meta charset="utf-8"><title>Boşta</title></head><body>Boşta bekleyen sayfa</body></html>' > "$work/site/index.html"
cp "$work/site/index.html" "$work/site/ombrivo.htm"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server_pid=$!

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target ombrivo_with_hosts >/dev/null

# Nanoseconds on a CPU of every thread of a process and its descendants, as
# "tid ns" lines (schedstat is exact where utime/stime are sampled at the
# scheduler tick). Threads are matched between two samples by id.
tree_threads() {
  local pid f
  for pid in $(pstree -p -T "$1" 2>/dev/null | grep -o '([0-9]\+)' | tr -d '()'); do
    for f in /proc/"$pid"/task/*/schedstat; do
      [ -r "$f" ] && echo "${f//[^0-9]/ } $(awk '{print $1}' "$f")"
    done
  done
}

HOME="$work/home" "$build/tests/ombrivo_with_hosts" "--home=127.0.0.1:$port" &
browser_pid=$!
sleep 8  # start, first loads, first caption tick
tree_threads "$browser_pid" > "$work/before"
sleep "$seconds"
tree_threads "$browser_pid" > "$work/after"
python3 - "$work/before" "$work/after" "$seconds" <<'PY'
import sys
def load(path):
    threads = {}
    for line in open(path):
        *ids, ns = line.split()
        threads[tuple(ids)] = int(ns)
    return threads
before, after, seconds = load(sys.argv[1]), load(sys.argv[2]), float(sys.argv[3])
used = sum(after[t] - before[t] for t in after if t in before)
print(f"idle CPU of the process tree over {seconds:g} s: {used / 1e9 / seconds * 100:.3f} % of one core")
PY
