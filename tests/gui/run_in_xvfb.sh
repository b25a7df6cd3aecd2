#!/usr/bin/env bash
# Runs a command in an X server of its own: Xvfb picks a free display itself and tells its
# number (-displayfd), so that runs started side by side never share or race for one.
# Usage: run_in_xvfb.sh COMMAND [ARG...]
set -uo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
# The number comes once the server listens; on a busy machine that may take a while.
for _ in $(seq 1 1200); do
  [[ -s $dir/display ]] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run_in_xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -s $dir/display ]]; then
  echo "run_in_xvfb.sh: Xvfb gave no display within a minute" >&2
  exit 1
fi
DISPLAY=:$(head -n 1 "$dir/display") "$@"
