#!/usr/bin/env bash
# Ombrivo side by side with the least this stack can do: a window with one
# engine view, and one with five views loading at once (bench/minimal.c),
# and with surf as a peer; the one-view program linked with the C++ bindings
# (bench/minimal_gtkmm.cpp) shows what they cost by themselves. Runs the program as ombrivo_with_hosts of the
# build in BENCH_BUILD (build/ by default) against local sites, in ROUNDS
# rounds (15) of alternating order, each run on its own Xvfb with a fresh
# HOME, and prints medians, ranges, the per-round ratios against the targets
# with their spread and the load average the rounds ran under.
#
# Two cases, one after the other: all cores, and two cores, where the X
# server, the bus and every program run under taskset on cores 0 and 1, as
# on a laptop that has no more. CASES picks them ("all two"); ALL_CPUS pins
# the all-cores case too (e.g. 0-3, on a machine busy elsewhere), TWO_CPUS
# names the two cores (0,1).
#
#   ROUNDS=15 CASES="all two" bash bench/compare.sh
# Extra arguments go to bench/compare_runs.py (e.g. --settle 8, --hold 30, --surf none).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-15}
build=${BENCH_BUILD:-build}
cases=${CASES:-all two}
all_cpus=${ALL_CPUS:-}
two_cpus=${TWO_CPUS:-0,1}

work=$(mktemp -d -t ombrivo-bench.XXXXXX)
driver_pid=
cleanup() {
  # The driver ends the programs it started before it goes.
  if [ -n "$driver_pid" ] && kill -0 "$driver_pid" 2>/dev/null; then
    kill -TERM "$driver_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The peer browser and the tool that types the Go commands.
bash scripts/deps.sh surf xdotool

echo "building ombrivo_with_hosts in $build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" > "$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" --target ombrivo_with_hosts > "$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; exit 1; }

# Compiled with the flags of the program's build, so neither side has an edge from them.
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
flags=$(sed -n "s/^CMAKE_CXX_FLAGS_${build_type^^}:STRING=//p" "$build/CMakeCache.txt")
# shellcheck disable=SC2046,SC2086
cc -std=c11 $flags -Wall -Wextra -Wno-deprecated-declarations -o "$work/minimal" bench/minimal.c \
  $(pkg-config --cflags --libs webkit2gtk-4.1)
# shellcheck disable=SC2046,SC2086
cc -std=c11 $flags -Wall -Wextra -Wno-deprecated-declarations -Dmain=minimal_main -c -o "$work/minimal.o" \
  bench/minimal.c $(pkg-config --cflags webkit2gtk-4.1)
# shellcheck disable=SC2046,SC2086
c++ -std=c++17 $flags -Wall -Wextra -o "$work/minimal_cxx" bench/minimal_gtkmm.cpp "$work/minimal.o" \
  $(pkg-config --cflags --libs gtkmm-3.0 webkit2gtk-4.1)

for case in $cases; do
  case $case in
    all) cpus=$all_cpus; tab1_limit=1.05; title="all cores${cpus:+, pinned to cores $cpus}" ;;
    two) cpus=$two_cpus; tab1_limit=1.10; title="two cores ($cpus)" ;;
    *) echo "unknown case $case (all, two)" >&2; exit 2 ;;
  esac
  echo
  echo "== $title: $rounds rounds"
  # In the background so that a signal reaches the trap at once, not after the runs.
  python3 bench/compare_runs.py --ombrivo "$build/tests/ombrivo_with_hosts" --minimal "$work/minimal" \
    --minimal-cxx "$work/minimal_cxx" --cpus "$cpus" --tab1-limit "$tab1_limit" --title "$title" \
    --rounds "$rounds" "$@" &
  driver_pid=$!
  wait "$driver_pid"
  driver_pid=
done
