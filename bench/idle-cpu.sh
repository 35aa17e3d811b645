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

# Sum of utime+stime (clock ticks) of a process and all its descendants.
tree_ticks() {
  local total=0 pid
  for pid in $(pstree -p -T "$1" 2>/dev/null | grep -o '([0-9]\+)' | tr -d '()'); do
    if [ -r "/proc/$pid/stat" ]; then
      total=$(( total + $(awk '{print $14 + $15}' "/proc/$pid/stat") ))
    fi
  done
  echo "$total"
}

HOME="$work/home" build-idle/ombrivo &
browser_pid=$!
sleep 8  # start, first loads, first caption tick
start=$(tree_ticks "$browser_pid")
sleep "$seconds"
end=$(tree_ticks "$browser_pid")
hz=$(getconf CLK_TCK)
python3 -c "print(f'idle CPU of the process tree over $seconds s: {($end-$start)/$hz/$seconds*100:.3f} % of one core')"
