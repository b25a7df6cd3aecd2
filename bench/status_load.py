#!/usr/bin/env python3
"""Load on the status server during a real-time run of a busy room.

Usage: bench/status_load.py [ZORV] [SECONDS] [POLLERS] [WATCHERS] [EVERY_MS] [plain|browser]
       (defaults: build/zorv 30 200 50 0 plain; EVERY_MS > 0: each poller asks once every
       EVERY_MS, as a page does, instead of back to back; `browser`: the pollers take gzip and
       send If-None-Match, as a browser's cache does; both for the C++ clients only)

POLLERS clients poll /api/state as fast as it answers and WATCHERS follow /api/events, for
SECONDS of a run in which a member asks for a mail every second. Prints the latency of
/api/state (p50, p99, max), how many of the run's records each watcher got against the
event stream's file, the robot's peak memory and processor time, the clients' own processor
time, and the machine's load and busy share over the run (other work on it shows there). With zorv_status_load beside ZORV (the
benchmarks' build), the clients are its C++ threads; else Python threads, whose own
scheduling is then most of the latencies measured.
"""
import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time


def scenario(seconds):
    lines = ["[run]", "seed = 5", f"duration = {seconds + 15}", "[client]",
             'screen_name = "ZorvBot"', "latency = [0.05, 0.2]"]
    lines += [f'[[member]]\nname = "Member{i:02}"' for i in range(26)]
    lines += [f'[[mail]]\nsubject = "Artist {i % 37} - Recording {i}"' for i in range(50)]
    lines += ['[[event]]\nat = 1\nclick = "Server.Picture16"',
              '[[event]]\nat = 5\nclick = "Server.Picture13"']
    for n, at in enumerate(range(10, seconds + 10)):
        lines.append(f'[[event]]\nat = {at}\nwho = "Member{n % 26:02}"\n'
                     f'say = "!ZorvBot send {n % 50}"')
    return "\n".join(lines) + "\n"


def serve_times(events):
    """Seconds from each member's request to the robot's line that it was sent, in order."""
    asked, took = {}, []
    with open(events) as f:
        for line in f:
            r = json.loads(line)
            if r.get("type") != "room":
                continue
            if r["who"] != "ZorvBot" and r["text"].startswith("!ZorvBot send "):
                asked.setdefault(r["who"].lower(), []).append(r["t"])
            elif r["who"] == "ZorvBot" and r["text"].endswith(" sent check your box"):
                who = r["text"].split(" ")[1]
                if asked.get(who):
                    took.append(r["t"] - asked[who].pop(0))
    return took


def compare_serving(zorv, path, events, work):
    """The real-time run's serving against the same scenario in virtual time, whose times are
    the robot's pauses and the simulated client's own latencies and nothing else."""
    virtual = os.path.join(work, "virtual.jsonl")
    subprocess.run([zorv, "simulate", path, "--quiet", "--events", virtual],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    real, ideal = serve_times(events), serve_times(virtual)
    n = min(len(real), len(ideal))
    if n == 0:
        return
    ratios = sorted(r / i for r, i in zip(real[:n], ideal[:n]) if i > 0)
    print(f"serving under load: {sum(real[:n]) / n:.3f} s a request against {sum(ideal[:n]) / n:.3f} s "
          f"in virtual time ({sum(real[:n]) / sum(ideal[:n]):.3f}x in all; per request "
          f"median {ratios[len(ratios) // 2]:.3f}x, largest {ratios[-1]:.3f}x; {n} requests)")


def busy_jiffies():
    """The machine's processor time so far: (busy, all), from /proc/stat."""
    with open("/proc/stat") as f:
        fields = [int(x) for x in f.readline().split()[1:]]
    idle = fields[3] + fields[4]
    return sum(fields) - idle, sum(fields)


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def main():
    zorv = sys.argv[1] if len(sys.argv) > 1 else "build/zorv"
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    pollers = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    watchers = int(sys.argv[4]) if len(sys.argv) > 4 else 50
    every_ms = sys.argv[5] if len(sys.argv) > 5 else "0"
    mode = sys.argv[6] if len(sys.argv) > 6 else "plain"
    work = tempfile.mkdtemp(prefix="zorv-load-")
    path = os.path.join(work, "busy.toml")
    events = os.path.join(work, "events.jsonl")
    with open(path, "w") as out:
        out.write(scenario(seconds))
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    robot = subprocess.Popen(["/usr/bin/time", "-f", "%M %U %S", zorv, "simulate", path, "--realtime",
                              "--quiet", "--events", events, "--data-dir", work,
                              "--status", f"127.0.0.1:{port}"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            break
        except OSError:
            time.sleep(0.05)

    native = os.path.join(os.path.dirname(os.path.abspath(zorv)), "zorv_status_load")
    if os.path.exists(native):
        load_before, (busy0, all0) = load_average(), busy_jiffies()
        clients = subprocess.Popen(["nice", "-n", "10", native, str(port), str(seconds), str(pollers),
                                    str(watchers), every_ms, mode], stdout=subprocess.PIPE, text=True)
        time.sleep(seconds / 2)
        load_during = load_average()
        out = clients.communicate()[0]
        busy1, all1 = busy_jiffies()
        robot.wait()
        print(out.strip())
        with open(events) as f:
            print(f"records in the event stream: {sum(1 for _ in f)}")
        peak_kb, user, system = robot.stderr.read().strip().splitlines()[-1].split()
        print(f"robot's peak memory: {int(peak_kb) / 1024:.1f} MB; its processor time: "
              f"{float(user) + float(system):.1f} s (user {user}, system {system}) in its whole run")
        print(f"machine: load {load_before} before, {load_during} half way, {load_average()} after; "
              f"processors {100 * (busy1 - busy0) / max(1, all1 - all0):.0f}% busy while polled")
        compare_serving(zorv, path, events, work)
        return

    stop = threading.Event()
    latencies = []
    lock = threading.Lock()
    counts = [0] * watchers

    def poll():
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        mine = []
        while not stop.is_set():
            start = time.perf_counter()
            try:
                conn.request("GET", "/api/state")
                conn.getresponse().read()
            except (OSError, http.client.HTTPException):
                conn.close()
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                continue
            mine.append(time.perf_counter() - start)
        with lock:
            latencies.extend(mine)

    def watch(i):
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
        conn.request("GET", "/api/events")
        response = conn.getresponse()
        for line in response:
            if line.startswith(b"event: ") and line.strip() not in (b"event: state", b"event: hello"):
                counts[i] += 1
            if stop.is_set() and line.startswith(b"event: end"):
                break

    threads = [threading.Thread(target=watch, args=(i,), daemon=True) for i in range(watchers)]
    threads += [threading.Thread(target=poll, daemon=True) for _ in range(pollers)]
    for t in threads:
        t.start()
    time.sleep(seconds)
    stop.set()
    robot.wait()
    for t in threads:
        t.join(timeout=5)
    peak_kb = robot.stderr.read().strip().splitlines()[-1].split()[0]
    with open(events) as f:
        records = sum(1 for _ in f)
    latencies.sort()
    pick = lambda q: latencies[min(len(latencies) - 1, int(q * len(latencies)))] * 1000
    print(f"{pollers} pollers of /api/state: {len(latencies)} answers in {seconds} s, "
          f"p50 {pick(0.5):.1f} ms, p99 {pick(0.99):.1f} ms, max {latencies[-1] * 1000:.1f} ms")
    print(f"{watchers} watchers of /api/events: {min(counts)} to {max(counts)} records each, "
          f"of {records} in the event stream")
    print(f"robot's peak memory: {int(peak_kb) / 1024:.1f} MB")


if __name__ == "__main__":
    main()
