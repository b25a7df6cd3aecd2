#!/usr/bin/env bash
# Instructions a `zorv simulate` run executes (valgrind's callgrind count), a figure that
# other work on a shared machine does not disturb: the busy room of bench/speed.sh, for
# DURATION virtual seconds (default an hour), with the event stream written.
#   bash bench/instructions.sh [ZORV_BINARY] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
zorv=${1:-build-release/zorv}
out=${2:-/tmp/zorv-instructions}
mkdir -p "$out"
DURATION=${DURATION:-3600} bash bench/speed.sh "$zorv" 1 "$out" > /dev/null
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  "$zorv" simulate "$out/busy.toml" --data-dir "$out/data" --events "$out/busy.jsonl" --quiet \
  2>&1 > /dev/null | awk '/Collected/ { printf "%.1f M instructions\n", $4 / 1e6 }'
