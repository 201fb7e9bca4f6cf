#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and exits with the command's status. Xvfb
# picks a free display number itself (-displayfd), so parallel tests never meet; the server is
# stopped however the command ends.
set -uo pipefail
geometry=${VEM_XVFB_SCREEN:-1280x1024x24}
fifo=$(mktemp -u "${TMPDIR:-/tmp}/vem-xvfb.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
display=""
read -r -t 20 display <"$fifo" || true
if [ -z "$display" ]; then
  echo "with_virtual_display: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
