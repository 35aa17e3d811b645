#!/usr/bin/env bash
# Runs a command with an X display: the user's own when there is one,
# otherwise a private Xvfb server that ends with the command.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  exec "$@"
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$@"
