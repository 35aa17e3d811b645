#!/usr/bin/env bash
# The .deb: its control fields, its files, and its program starting from an extracted root.
source "$(dirname "$0")/common.sh"

program_pid=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  cleanup_scratch
}
trap cleanup EXIT

# -B keeps cpack's staging in the scratch dir, away from a `make package` in the same build.
cpack --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/ombrivo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one ombrivo_*.deb, got: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

# No error and no warning: --fail-on makes either one fail the run.
lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian reports errors or warnings"; }
echo "lintian: no errors, no warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ombrivo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = web ] || fail "Section is '$(field Section)'"
case "$(field Maintainer)" in
  *@ombrivo.invalid\>) ;;
  *) fail "Maintainer is '$(field Maintainer)', not the project's placeholder" ;;
esac
depends=$(field Depends)
echo "Depends: $depends"
for lib in libwebkit2gtk-4.1-0 libgtkmm-3.0-1v5; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib"
done
# The Turkish dictionary the pages' fields are spell-checked with.
grep -Eq "(^|, )hunspell-tr( |,|$)" <<<"$(field Recommends)" || fail "Recommends lacks hunspell-tr: '$(field Recommends)'"

dpkg-deb -x "$deb" "$scratch/root"
check_tree "$scratch/root/usr"
# A package ships no debug sections: they are most of an unstripped binary.
if readelf -S "$scratch/root/usr/bin/ombrivo" | grep -q '\.debug_info'; then
  fail "the packaged binary is not stripped"
fi
check_hardened "$scratch/root/usr/bin/ombrivo"
echo "extracted tree: complete and valid, the program hardened"

# A fresh HOME and XDG dirs, so nothing of the machine's user is read or written.
home=$scratch/home
mkdir -p "$home"
env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" \
    "$scratch/root/usr/bin/ombrivo" >"$scratch/program.log" 2>&1 &
program_pid=$!

# Up to 15 s for the engine to start a web process under the program; it must still be there after.
started=""
for _ in $(seq 1 150); do
  kill -0 "$program_pid" 2>/dev/null || { cat "$scratch/program.log" >&2; fail "the program ended on start"; }
  if ps -o comm= --ppid "$program_pid" | grep -q '^WebKitWebProces'; then started=1; break; fi
  sleep 0.1
done
[ -n "$started" ] || { cat "$scratch/program.log" >&2; fail "no web process started under the program"; }
[ "$(readlink "/proc/$program_pid/exe")" = "$scratch/root/usr/bin/ombrivo" ] ||
  fail "the running program is not the extracted one"
# Its end, if it comes within 3 s, is what the wait returns on.
sleep 3 &
sleeper=$!
ended=
wait -n -p ended "$program_pid" "$sleeper" || true
if [ "$ended" = "$program_pid" ]; then
  program_pid=""
  cat "$scratch/program.log" >&2
  fail "the program ended while running"
fi
kill "$sleeper" 2>/dev/null || true
echo "the extracted program ran with its web process for 3 s"

kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
