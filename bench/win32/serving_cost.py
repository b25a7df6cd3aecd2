#!/usr/bin/env python3
"""What serving costs across processes under Wine: runs zorv.exe simulate SCENARIO
--client-process (zorv-client.exe in a process of its own) in the current WINEPREFIX and
prints the CPU that the robot, the client and the wineserver used while serving, in % of
one core, and how late the operator's scripted actions were handled after their time.

Usage: serving_cost.py BUILD_DIR SCENARIO.toml OUT_DIR

The processes are sampled from /proc every 0.1 s; the CPU is counted from 10 s after the
start to 5 s before the scenario's end (the serving part). A figure, not a check: it exits
non-zero only when the run itself fails.
"""
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import time
import tomllib

ROLES = {"robot": "zorv.exe", "client": "zorv-client.exe", "wineserver": "wineserver"}


def role_of(pid, prefix):
    try:
        environ = pathlib.Path(f"/proc/{pid}/environ").read_bytes().split(b"\0")
        cmdline = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ")
    except OSError:
        return None
    if f"WINEPREFIX={prefix}".encode() not in environ:
        return None
    for role, name in ROLES.items():
        if name.encode() in cmdline:
            return role
    return None


def cpu_seconds(pid):
    try:
        fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    build_dir, scenario_path, out_dir = sys.argv[1:4]
    prefix = os.environ["WINEPREFIX"]
    with open(scenario_path, "rb") as f:
        scenario = tomllib.load(f)
    duration = scenario["run"]["duration"]
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    events = out / "serving.jsonl"
    # The wineserver up first, so that its start-up is not counted.
    subprocess.run(["wine", "cmd", "/c", "exit"], check=False, capture_output=True)
    start = time.monotonic()
    errors = out / "serving.stderr"
    run = subprocess.Popen(
        ["wine", f"{build_dir}/zorv.exe", "simulate", scenario_path, "--client-process", "--quiet",
         "--data-dir", str(out / "data"), "--events", str(events)],
        stdout=subprocess.DEVNULL, stderr=errors.open("wb"),
        env=dict(os.environ, ZORV_CROSS_PROCESS_COUNTS="1"))
    window = (10.0, duration - 5.0)
    at_window_start, last = {}, {}
    roles = {}
    while run.poll() is None:
        now = time.monotonic() - start
        if now > duration + 120:
            run.kill()
            print(f"serving_cost: zorv.exe still ran {now:.0f} s after the start; stopped")
            return 1
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            pid = int(entry)
            # Asked again until known: a process that is still starting is not yet what
            # it execs.
            if roles.get(pid) is None:
                roles[pid] = role_of(pid, prefix)
            if roles[pid] is None:
                continue
            seconds = cpu_seconds(pid)
            if seconds is None:
                continue
            if now <= window[0]:
                at_window_start[pid] = seconds
            elif now <= window[1]:
                last[pid] = seconds
                at_window_start.setdefault(pid, seconds)
        time.sleep(0.1)
    if run.returncode != 0:
        print(f"serving_cost: zorv.exe ended with status {run.returncode}")
        return 1
    span = window[1] - window[0]
    used = {role: 0.0 for role in ROLES}
    for pid, seconds in last.items():
        used[roles[pid]] += seconds - at_window_start[pid]
    records = [json.loads(line) for line in events.read_text(encoding="utf-8").splitlines()]
    served = sum(1 for r in records if r["type"] in ("mail", "mail_refused"))
    handled = [r["t"] for r in records if r["type"] == "operator"]
    scripted = sorted(e["at"] for e in scenario.get("event", [])
                      if any(k in e for k in ("click", "dblclick", "press", "type", "menu")))
    late_ms = [1000 * (t - at) for t, at in zip(handled, scripted)]
    total = sum(used.values())
    lateness = (f"; operator actions handled {statistics.median(late_ms):.1f} ms after their time"
                f" (median), {max(late_ms):.1f} ms at most, of {len(late_ms)}" if late_ms else "")
    counts = re.search(r"zorv: (\d+) messages sent to other processes, (\d+) of them requests",
                       errors.read_text(encoding="utf-8", errors="replace"))
    sends = (f"; {int(counts[1]) / duration:.0f} messages to the client a second"
             f" ({int(counts[2]) / duration:.0f} of them to the hook library)" if counts else "")
    print("serving_cost: " + ", ".join(f"{role} {100 * used[role] / span:.1f} %" for role in ROLES) +
          f"; all three {100 * total / span:.1f} % of a core over {span:.0f} s of serving"
          f" ({served} mails served){lateness}{sends}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
