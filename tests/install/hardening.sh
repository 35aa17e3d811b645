#!/usr/bin/env bash
# The hardening flags in the build users run: the program, and a probe built
# with the same flags whose one guarded call must have become the checked one.
#   hardening.sh BUILD VERSION APP_ID ICON_SIZES PROGRAM PROBE
source "$(dirname "$0")/common.sh"
program=$5 probe=$6

check_hardened "$program"
echo "$program: PIE, full RELRO with BINDNOW, stack protector"
check_hardened "$probe"
grep -q ' __snprintf_chk@' <<<"$(readelf --dyn-syms -W "$probe")" || fail "the build does not fortify libc calls (_FORTIFY_SOURCE)"
echo "$probe: _FORTIFY_SOURCE turned its snprintf into __snprintf_chk"
