#!/usr/bin/env bash
# Idle CPU of the running browser, thread by thread: the whole process tree
# (the program and its web and network processes) sampled over 10 s once its
# pages have loaded and tab 1 is followed. Runs ombrivo_with_hosts of the
# build in BUILD (build/ by default) against a local site, on an Xvfb of its
# own, through the side-by-side driver.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${SECONDS_TO_SAMPLE:-10}
build=${BUILD:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target ombrivo_with_hosts >/dev/null
# The driver wants the minimal program's path even when it runs Ombrivo alone.
python3 bench/compare_runs.py --ombrivo "$build/tests/ombrivo_with_hosts" --minimal /bin/false \
  --only ombrivo --rounds 1 --idle-seconds "$seconds" --threads 12
