#!/usr/bin/env bash
# Peak memory of `zorv simulate` on two generated scenarios: 100,000 mails in the
# operator's mailbox (loaded with Get Mail, then served) and 100,000 lines said in the
# room. Prints the peak resident set of each run, without and with --events/--state.
#   bash bench/memory.sh [ZORV_BINARY] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
zorv=${1:-build-release/zorv}
out=${2:-/tmp/zorv-memory}
mails=${MAILS:-100000}
lines=${LINES:-100000}
mkdir -p "$out"

header() {
  printf '[run]\nseed = 1\nduration = %s\n\n' "$1"
  printf '[client]\ngeneration = 3\nscreen_name = "ZorvBot"\nlatency = [0.05, 0.4]\n\n'
  for name in Alice Bob Carol Dave; do printf '[[member]]\nname = "%s"\n\n' "$name"; done
}

# The mailbox: Get Mail, Start, a few requests of each kind.
{
  header 3600
  awk -v n="$mails" 'BEGIN {
    for (i = 0; i < n; ++i) printf "[[mail]]\nsubject = \"Artist %d - Live recording number %d\"\n\n", i % 997, i
  }'
  printf '[[event]]\nat = 2\nclick = "Server.Picture16"\n\n'
  printf '[[event]]\nat = 1800\nclick = "Server.Picture13"\n\n'
  printf '[[event]]\nat = 1810\nwho = "Alice"\nsay = "!ZorvBot send 12345"\n\n'
  printf '[[event]]\nat = 1820\nwho = "Bob"\nsay = "!ZorvBot find number 4242"\n\n'
  printf '[[event]]\nat = 1830\nwho = "Carol"\nsay = "!ZorvBot send 99999"\n\n'
} > "$out/mails.toml"

# The room: a line every 0.1 s from four members, the robot serving a few mails.
{
  header "$(awk -v n="$lines" 'BEGIN { printf "%d", n / 10 + 60 }')"
  for i in 0 1 2 3 4; do printf '[[mail]]\nsubject = "Mail %d"\n\n' "$i"; done
  printf '[[event]]\nat = 2\nclick = "Server.Picture16"\n\n'
  printf '[[event]]\nat = 20\nclick = "Server.Picture13"\n\n'
  awk -v n="$lines" 'BEGIN {
    split("Alice Bob Carol Dave", who, " ")
    for (i = 0; i < n; ++i) {
      text = (i % 1000 == 999) ? sprintf("!ZorvBot send %d", i % 5) : sprintf("line %d of the busy room, nothing to see", i)
      printf "[[event]]\nat = %.1f\nwho = \"%s\"\nsay = \"%s\"\n\n", 30 + i / 10, who[i % 4 + 1], text
    }
  }'
} > "$out/lines.toml"

peak() {
  local log=$out/time.log
  /usr/bin/time -v "$zorv" simulate "$@" > /dev/null 2> "$log" || { cat "$log" >&2; exit 1; }
  awk -F': ' '/Maximum resident set size/ { printf "%.1f MB", $2 / 1024 }
              /Elapsed \(wall clock\)/ { wall = $2 } END { printf ", %s s wall\n", wall }' "$log"
}

for scenario in mails lines; do
  printf '%-6s %-22s ' "$scenario" "(plain)"
  peak "$out/$scenario.toml" --data-dir "$out/data"
  printf '%-6s %-22s ' "$scenario" "--events --state"
  peak "$out/$scenario.toml" --data-dir "$out/data" --events "$out/$scenario.jsonl" \
    --state "$out/$scenario.json"
done
