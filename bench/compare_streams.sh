#!/usr/bin/env bash
# Whether two builds of zorv run alike: every bundled scenario and the scenarios of the
# soak's first SEEDS seeds, each played by both with --events and --state, must give the
# same transcript, event stream and state dump byte for byte; the soak's own verdicts
# must agree too. For changes that are meant to change no run.
#   bash bench/compare_streams.sh BEFORE_ZORV AFTER_ZORV [SEEDS] [DURATION]
# The seeds' scenarios are written by zorv_soak_scenarios beside AFTER_ZORV.
set -euo pipefail
cd "$(dirname "$0")/.."
before=$(realpath "$1")
after=$(realpath "$2")
seeds=${3:-300}
duration=${4:-3600}
out=${OUT_DIR:-/tmp/zorv-compare}
rm -rf "$out"
mkdir -p "$out/scenarios"
"$(dirname "$after")/zorv_soak_scenarios" 1 "$seeds" "$duration" "$out/scenarios"
cp scenarios/*.toml "$out/scenarios/"

play() {  # BINARY NAME SCENARIO
  local dir=$out/$2/$(basename "$3" .toml)
  mkdir -p "$dir"
  "$1" simulate "$3" --data-dir "$dir/data" --events "$dir/events.jsonl" --state "$dir/state.json" \
    > "$dir/transcript.txt" 2>&1 || echo "exit $?" >> "$dir/transcript.txt"
  rm -rf "$dir/data"
}
export -f play
export out
find "$out/scenarios" -name '*.toml' | sort > "$out/list"
for side in before after; do
  binary=${!side}
  xargs -P "$(nproc)" -I{} bash -c 'play "$0" "$1" "$2"' "$binary" "$side" {} < "$out/list"
done

differ=0
while read -r scenario; do
  name=$(basename "$scenario" .toml)
  for file in transcript.txt events.jsonl state.json; do
    if ! cmp -s "$out/before/$name/$file" "$out/after/$name/$file"; then
      echo "differs: $name $file"
      differ=$((differ + 1))
    fi
  done
done < "$out/list"

# The soak's verdicts, less its timings.
for side in before after; do
  "${!side}" soak --seeds "$seeds" --duration "$duration" 2>&1 |
    sed -E 's/ in [0-9.]+ s \([0-9.]+ seeds\/s\)//; s/, [0-9.]+ seeds\/s//' > "$out/soak-$side.txt" || true
done
if ! cmp -s "$out/soak-before.txt" "$out/soak-after.txt"; then
  echo "differs: the soak's verdicts"
  diff "$out/soak-before.txt" "$out/soak-after.txt" | head -20
  differ=$((differ + 1))
fi
echo "$(wc -l < "$out/list") scenarios compared, $differ differences"
[ "$differ" -eq 0 ]
