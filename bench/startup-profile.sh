#!/usr/bin/env bash
# Where the user-interface thread spends its time from the start of main to
# its first webkit_web_view_load_uri: runs ombrivo_with_hosts of the build in
# BENCH_BUILD (build/) under perf, on its own Xvfb, against the local site,
# and prints the two moments and the thread's profile between them.
#
#   bash bench/startup-profile.sh [RUNS]
# PROGRAM names another build of ombrivo_with_hosts to measure.
# RUNS (5) starts give the timestamps; the last one runs under perf, for the profile
# (KEEP=path keeps its perf.data).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
build=${BENCH_BUILD:-build}
program_path=${PROGRAM:-$build/tests/ombrivo_with_hosts}
work=$(mktemp -d -t ombrivo-profile.XXXXXX)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${KEEP:-}" ]; then cp "$work/perf.data" "$KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT

command -v perf > /dev/null || bash scripts/deps.sh linux-perf
cmake --build "$build" -j 6 --target ombrivo_with_hosts > /dev/null
cc -shared -fPIC -O2 -o "$work/probe.so" bench/first_load_probe.c -ldl

python3 bench/beacon_server.py > "$work/beacons" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q '^port ' "$work/beacons" && break; sleep 0.05; done
port=$(sed -n 's/^port //p' "$work/beacons")
# A display of its own, numbered by the server, so that runs side by side do not clash.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
read -r -t 10 -u "$displayfd" display
export DISPLAY=":$display" NO_AT_BRIDGE=1

for run in $(seq "$runs"); do
  mkdir -p "$work/home$run"
  before=$(grep -c ' \(home\|welcome\)$' "$work/beacons" || true)
  # Only the last run is profiled: the others give the times as a user meets them.
  profile=()
  [ "$run" -eq "$runs" ] && profile=(perf record -q -k CLOCK_MONOTONIC -F 2999 --call-graph dwarf,65528
                                     -o "$work/perf.data" --)
  HOME="$work/home$run" "${profile[@]}" \
    env LD_PRELOAD="$work/probe.so" PROBE_PROGRAM=ombrivo_with_hosts "$program_path" "--home=127.0.0.1:$port" \
    2> "$work/err$run" &
  perf_pid=$!
  pids+=("$perf_pid")
  for _ in $(seq 600); do
    # All five pages have loaded.
    [ "$(grep -c ' \(home\|welcome\)$' "$work/beacons" || true)" -ge $((before + 5)) ] && break
    sleep 0.05
  done
  program=$perf_pid
  [ "$run" -eq "$runs" ] && program=$(pgrep -P "$perf_pid" | head -1)
  kill "$program" 2>/dev/null || true
  wait "$perf_pid" 2>/dev/null || true
  err="$work/err$run"
  main=$(sed -n 's/^probe main //p' "$err")
  first=$(sed -n 's/^probe first-load-uri \([0-9.]*\).*/\1/p' "$err")
  fifth=$(sed -n 's/^probe fifth-load-uri \([0-9.]*\).*/\1/p' "$err")
  shown=$(sed -n 's/^probe first-window-shown //p' "$err")
  ms() { [ -n "$1" ] && printf '%.1f ms' "$(echo "($1 - $main) * 1000" | bc -l)" || printf '—'; }
  printf 'run %d: from main: first load_uri %s, fifth load_uri %s, window on screen %s  (load average %s)\n' \
    "$run" "$(ms "$first")" "$(ms "$fifth")" "$(ms "$shown")" "$(cut -d' ' -f1 /proc/loadavg)"
done

# The user-interface thread is the one whose id is the process's.
report() {
  perf report -i "$work/perf.data" --stdio --tid="$program" --time "$main,$first" -g none "$@" 2> /dev/null |
    grep -v '^#' | sed '/^$/d'
}
echo "samples of the user-interface thread between the two: $(report --sort dso | wc -l > /dev/null;
  perf report -i "$work/perf.data" --stdio --tid="$program" --time "$main,$first" 2>/dev/null |
  sed -n 's/^# Samples: \([0-9]*\).*/\1/p' | head -1) at 2999 Hz"
echo "by library:"
report --no-children --sort dso --percent-limit 1 | head -20
echo "the user-interface thread's samples by step of the start-up:"
python3 bench/startup_timeline.py "$work/perf.data" "$program" "$main" "$first" 2999
