#!/usr/bin/env bash
# What the journal costs: `zorv simulate` of a busy room's hour (26 members, a request every
# 5 s, in turn a send, a list and a search), without and with --journal, best of N runs each, on
# a data directory whose journal exists already (as a robot's does after its first run),
# and once more for a quiet hour (no requests): what is left is the cost of the requests.
# Usage: bench/journal_cost.sh [ZORV] [RUNS]
set -euo pipefail
zorv=${1:-build/zorv}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/busy.toml" <<'PY'
import sys
lines = ["[run]", "seed = 3", "duration = 3600", "[client]", "generation = 3",
         'screen_name = "ZorvBot"', "latency = [0.05, 0.4]"]
lines += [f'[[member]]\nname = "Member{i:02}"' for i in range(26)]
lines += [f'[[mail]]\nsubject = "Artist {i % 37} - Recording {i}"' for i in range(200)]
lines += ['[[event]]\nat = 2\nclick = "Server.Picture16"', '[[event]]\nat = 30\nclick = "Server.Picture13"']
member = 0
for n, at in enumerate(range(40, 3600, 5)):
    request = [f"send {(n * 7) % 200}", "send list", f"find artist {n % 37}"][n % 3]
    lines.append(f'[[event]]\nat = {at}\nwho = "Member{member:02}"\nsay = "!ZorvBot {request}"')
    member = (member + 1) % 26
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
# Runs with and without the journal take turns, so that a machine busy with other work
# slows both alike; the best of each is kept, of the time it took and of the processor
# time it used (user and system), which other work disturbs less.
best_pair() {
  local scenario=$1
  rm -rf "$work/plain" "$work/journaled" && mkdir "$work/plain" "$work/journaled"
  "$zorv" simulate "$scenario" --quiet --data-dir "$work/journaled" --journal >/dev/null 2>&1
  python3 - "$zorv" "$scenario" "$work" "$runs" <<'TIMING'
import resource, subprocess, sys, time
zorv, scenario, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
best = {}
def cpu():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime
for _ in range(runs):
    for name, extra in (("plain", []), ("journaled", ["--journal"])):
        start, start_cpu = time.perf_counter(), cpu()
        subprocess.run([zorv, "simulate", scenario, "--quiet", "--data-dir", f"{work}/{name}"] + extra,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        for key, ms in ((name, (time.perf_counter() - start) * 1000), (name + " cpu", (cpu() - start_cpu) * 1000)):
            best[key] = min(best.get(key, ms), ms)
print(*(round(best[key]) for key in ("plain", "journaled", "plain cpu", "journaled cpu")))
TIMING
}
sed '/^\[\[event\]\]$/,$d' "$work/busy.toml" > "$work/quiet.toml"
printf '[[event]]\nat = 2\nclick = "Server.Picture16"\n[[event]]\nat = 30\nclick = "Server.Picture13"\n' \
  >> "$work/quiet.toml"
read -r without with cpu_without cpu_with < <(best_pair "$work/busy.toml")
requests=$(sqlite3 "$work/journaled/zorv.db" "SELECT COUNT(*) FROM requests WHERE run = (SELECT MAX(id) FROM runs)" 2>/dev/null || echo "?")
read -r quiet_without quiet_with quiet_cpu_without quiet_cpu_with < <(best_pair "$work/quiet.toml")
echo "busy room hour: ${without} ms without a journal, ${with} ms with --journal (${requests} requests a run)"
echo "                processor: ${cpu_without} ms without, ${cpu_with} ms with"
echo "quiet hour:     ${quiet_without} ms without a journal, ${quiet_with} ms with --journal"
echo "                processor: ${quiet_cpu_without} ms without, ${quiet_cpu_with} ms with"
python3 -c "print(f'journal cost: {($with - $without) / $without * 100:+.1f} % in all, '
               f'{(($with - $without) - ($quiet_with - $quiet_without)) / $without * 100:+.1f} % for the requests; '
               f'processor {($cpu_with - $cpu_without) / $cpu_without * 100:+.1f} %')"
