#!/usr/bin/env bash
# Where the user-interface thread spends its time from the start of main to
# its first load (webkit_web_view_load_html or _load_uri, whichever starts
# the first page process): runs ombrivo_with_hosts of the build in
# BENCH_BUILD (build/), or the minimal engine program, on its own Xvfb against
# the local site, prints the moments of the start-up that both share (see
# bench/first_load_probe.c) and, from a last run under perf, the thread's
# profile between main and the first load.
#
#   bash bench/startup-profile.sh [RUNS] [ombrivo|minimal]
# PROGRAM names another build of ombrivo_with_hosts to measure.
# RUNS (5) starts give the timestamps; the last one runs under perf, for the profile
# (KEEP=path keeps its perf.data). FROM and TO name other moments of the
# probe to profile between (say FROM=first-load-html TO=first-window-shown).
set -euo pipefail
cd "$(dirname "$0")/.."
# The engine's sandbox talks to a session bus: one for this script's runs.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || exec dbus-run-session -- bash "$0" "$@"

runs=${1:-5}
which=${2:-ombrivo}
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
# shellcheck disable=SC2046
cc -std=c11 -O2 -Wno-deprecated-declarations -o "$work/minimal" bench/minimal.c $(pkg-config --cflags --libs webkit2gtk-4.1)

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
if [ "$which" = minimal ]; then
  command=("$work/minimal" "http://127.0.0.1:$port/") name=minimal pages=1
else
  command=("$program_path" "--home=127.0.0.1:$port") name=ombrivo_with_hosts pages=5
fi

for run in $(seq "$runs"); do
  mkdir -p "$work/home$run"
  before=$(grep -c ' \(home\|welcome\)$' "$work/beacons" || true)
  # Only the last run is profiled: the others give the times as a user meets them.
  profile=()
  [ "$run" -eq "$runs" ] && profile=(perf record -q -k CLOCK_MONOTONIC -F 2999 --call-graph dwarf,65528
                                     -o "$work/perf.data" --)
  HOME="$work/home$run" "${profile[@]}" \
    env LD_PRELOAD="$work/probe.so" PROBE_PROGRAM="$name" "${command[@]}" \
    2> "$work/err$run" &
  perf_pid=$!
  pids+=("$perf_pid")
  for _ in $(seq 600); do
    # All its pages have loaded.
    [ "$(grep -c ' \(home\|welcome\)$' "$work/beacons" || true)" -ge $((before + pages)) ] && break
    sleep 0.05
  done
  program=$perf_pid
  [ "$run" -eq "$runs" ] && program=$(pgrep -P "$perf_pid" | head -1)
  kill "$program" 2>/dev/null || true
  wait "$perf_pid" 2>/dev/null || true
  err="$work/err$run"
  at() { sed -n "s/^probe $1 //p" "$err"; }
  main=$(at main)
  # The first page process starts with whichever load comes first.
  first=$(at first-load-html)
  [ -n "$first" ] || first=$(at first-load-uri)
  from=$main to=$first
  [ -z "${FROM:-}" ] || from=$(at "$FROM")
  [ -z "${TO:-}" ] || to=$(at "$TO")
  ms() { [ -n "$1" ] && printf '%6.1f' "$(echo "($1 - $main) * 1000" | bc -l)" || printf '     —'; }
  printf 'run %d, ms from main: gtk_init done %s, context %s–%s, first load_html %s, first load_uri %s, fifth %s, window shown %s  (load average %s)\n' \
    "$run" "$(ms "$(at gtk-init-done)")" "$(ms "$(at context-in)")" "$(ms "$(at context-out)")" "$(ms "$(at first-load-html)")" "$(ms "$(at first-load-uri)")" \
    "$(ms "$(at fifth-load-uri)")" "$(ms "$(at first-window-shown)")" "$(cut -d' ' -f1 /proc/loadavg)"
done

# The user-interface thread is the one whose id is the process's.
report() {
  perf report -i "$work/perf.data" --stdio --tid="$program" --time "$from,$to" -g none "$@" 2> /dev/null |
    grep -v '^#' | sed '/^$/d'
}
echo "samples of the user-interface thread between the two: $(report --sort dso | wc -l > /dev/null;
  perf report -i "$work/perf.data" --stdio --tid="$program" --time "$from,$to" 2>/dev/null |
  sed -n 's/^# Samples: \([0-9]*\).*/\1/p' | head -1) at 2999 Hz"
echo "by library:"
report --no-children --sort dso --percent-limit 1 | head -20
[ "$which" = minimal ] && exit 0
echo "the user-interface thread's samples by step of the start-up:"
python3 bench/startup_timeline.py "$work/perf.data" "$program" "$from" "$to" 2999
