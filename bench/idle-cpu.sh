#!/usr/bin/env bash
# Idle CPU of the running browser: the whole process tree (the program and
# its web and network processes) sampled over 10 s once the first page has
# loaded and tab 1 is followed. Builds its own binary pointed at a local page.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${SECONDS_TO_SAMPLE:-10}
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

cmake -S . -B build-idle -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  "-DOMBRIVO_HOME_HOST=127.0.0.1:$port" >/dev/null
cmake --build build-idle -j "$(nproc)" --target ombrivo >/dev/null

# Nanoseconds on a CPU of a process and all its descendants, thread by thread
# (schedstat is exact where utime/stime are sampled at the scheduler tick).
tree_ns() {
  local total=0 pid f
  for pid in $(pstree -p -T "$1" 2>/dev/null | grep -o '([0-9]\+)' | tr -d '()'); do
    for f in /proc/"$pid"/task/*/schedstat; do
      [ -r "$f" ] && total=$(( total + $(awk '{print $1}' "$f") ))
    done
  done
  echo "$total"
}

HOME="$work/home" build-idle/ombrivo &
browser_pid=$!
sleep 8  # start, first loads, first caption tick
start=$(tree_ns "$browser_pid")
sleep "$seconds"
end=$(tree_ns "$browser_pid")
python3 -c "print(f'idle CPU of the process tree over $seconds s: {($end-$start)/1e9/$seconds*100:.3f} % of one core')"
