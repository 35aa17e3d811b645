#!/usr/bin/env bash
# Ombrivo side by side with the least this stack can do: a window with one
# engine view, and one with five views loading at once (bench/minimal.c).
# Builds both against a local site, runs them in turn (ROUNDS rounds, each
# run on its own Xvfb with a fresh HOME) and prints medians, ranges and the
# per-round ratios against the targets.
#
#   ROUNDS=7 bash bench/compare.sh
# Extra arguments go to bench/compare_runs.py (e.g. --settle 8, --hold 30).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-7}
build=${BENCH_BUILD:-build-bench}

work=$(mktemp -d -t ombrivo-bench.XXXXXX)
server_pid=
driver_pid=
cleanup() {
  # The driver ends the programs it started before it goes.
  if [ -n "$driver_pid" ] && kill -0 "$driver_pid" 2>/dev/null; then
    kill -TERM "$driver_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
  fi
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The site binds its port before anything is built against it, so the port
# compiled into the binary cannot be taken by someone else meanwhile.
python3 bench/beacon_server.py 0 > "$work/beacons" 2> "$work/server.log" &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^port //p' "$work/beacons")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.05
done
[ -n "$port" ] || { echo "the local site did not start" >&2; exit 1; }
echo "local site on 127.0.0.1:$port"

echo "building the Release binary in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  "-DOMBRIVO_HOME_HOST=127.0.0.1:$port" > "$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" --target ombrivo > "$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; exit 1; }

# Optimised like the Release binary, so neither side has an edge from flags.
# shellcheck disable=SC2046
cc -std=c11 -O3 -DNDEBUG -Wall -Wextra -Wno-deprecated-declarations -o "$build/minimal" bench/minimal.c \
  $(pkg-config --cflags --libs webkit2gtk-4.1)

# In the background so that a signal reaches the trap at once, not after the runs.
python3 bench/compare_runs.py --ombrivo "$build/ombrivo" --minimal "$build/minimal" \
  --beacons "$work/beacons" --port "$port" --rounds "$rounds" "$@" &
driver_pid=$!
wait "$driver_pid"
