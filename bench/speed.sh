#!/usr/bin/env bash
# Speed of `zorv simulate` measured from outside: a busy room of ten virtual hours (26
# members, a request every 5 s, in turn a send, a list and a search), the event stream
# written, the working files in a folder of OUT_DIR's. Prints each run's
# wall and CPU time and times real time (by the wall clock and by CPU time, which a shared
# machine disturbs less), then the best and the median.
#   bash bench/speed.sh [ZORV_BINARY] [RUNS] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
zorv=${1:-build-release/zorv}
runs=${2:-5}
out=${3:-/tmp/zorv-speed}
duration=${DURATION:-36000}
mkdir -p "$out"

{
  printf '[run]\nseed = 3\nduration = %s\n' "$duration"
  printf '[client]\ngeneration = 3\nscreen_name = "ZorvBot"\nlatency = [0.05, 0.4]\n'
  for i in $(seq 0 25); do printf '[[member]]\nname = "Member%02d"\n' "$i"; done
  for i in $(seq 0 199); do printf '[[mail]]\nsubject = "Artist %d - Recording %d"\n' $((i % 37)) "$i"; done
  printf '[[event]]\nat = 2\nclick = "Server.Picture16"\n'
  printf '[[event]]\nat = 30\nclick = "Server.Picture13"\n'
  awk -v end="$duration" 'BEGIN {
    member = 0
    for (at = 40; at < end; at += 5) {
      n = (at - 40) / 5
      if (n % 3 == 0) request = sprintf("send %d", (n * 7) % 200)
      else if (n % 3 == 1) request = "send list"
      else request = sprintf("find artist %d", n % 37)
      printf "[[event]]\nat = %d\nwho = \"Member%02d\"\nsay = \"!ZorvBot %s\"\n", at, member, request
      member = (member + 1) % 26
    }
  }'
} > "$out/busy.toml"

for i in $(seq 1 "$runs"); do
  /usr/bin/time -f '%e %U %S %M' -o "$out/time.txt" \
    "$zorv" simulate "$out/busy.toml" --data-dir "$out/data" --events "$out/busy.jsonl" --quiet \
    > /dev/null
  read -r wall user sys rss < "$out/time.txt"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
  awk -v d="$duration" -v w="$wall" -v c="$cpu" -v r="$rss" 'BEGIN {
    printf "%6.2f s wall %8.0fx   %6.2f s CPU %8.0fx   %.1f MB peak\n", w, d / w, c, d / c, r / 1024
  }'
  echo "$wall" >> "$out/walls.$$"
  echo "$cpu" >> "$out/cpus.$$"
done
summary() {
  sort -n "$2" | awk -v d="$duration" -v what="$1" '
    { t[NR] = $1 }
    END { printf "%s: best %.0fx, median %.0fx real time (%d runs)\n", what, d / t[1], d / t[int((NR + 1) / 2)], NR }'
}
summary "by the wall clock" "$out/walls.$$"
summary "by CPU time" "$out/cpus.$$"
rm -f "$out/walls.$$" "$out/cpus.$$"
