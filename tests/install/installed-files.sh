#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR, then into a home-style prefix: both trees are complete and valid.
source "$(dirname "$0")/common.sh"

DESTDIR="$scratch/root" cmake --install "$build_dir" --prefix /usr >/dev/null
check_tree "$scratch/root/usr"
echo "DESTDIR install under /usr: complete and valid"

cmake --install "$build_dir" --prefix "$scratch/home/.local" >/dev/null
check_tree "$scratch/home/.local"
echo "install to a ~/.local prefix: complete and valid"
