#!/usr/bin/env python3
"""Compares two event streams of one scenario, times aside.

Usage: compare_events.py IN_PROCESS.jsonl CLIENT_PROCESS.jsonl [SCENARIO.toml]

What must be the same, each list in its own order:
  - each speaker's room lines (a member's and the robot's own);
  - the mails accepted, the mails refused and the instant messages, each per recipient.
The interleaving of two speakers, or of two recipients, is not compared: across processes
the robot runs in real time, and a member's line scripted at 75 s may reach the room before
the robot's line of 74.0 s, where the in-process run, in virtual time, has them the other way
round. Nothing the room or a member receives depends on that order.

Prints what differs and exits 1, else prints a summary line.

Given the scenario, the summary also says how much later the room lines came across than in
process (the median over the members' lines, and over the robot's): a figure of the
real-time run, not compared.

One room line is compared without its spacing: the robot looks for a dead mail's box twice,
and says "<name>  •N• is dead mail!" when the first look sees it and "<name> •N• is dead
mail!" when the second does. Which look a client in real time is seen by can turn on a few
milliseconds of timer jitter, so either spacing counts as the same line.
"""
import json
import re
import statistics
import sys
import tomllib

DEAD_MAIL = re.compile(r"^(.*\S) {1,2}(\u2022\d+\u2022 is dead mail!)$")
# A mail's banner counts the requests still queued when it goes out: a member's request
# heard a moment before or after the forward in real time changes it by one.
PENDING = re.compile(r"(pending requests )\d+")

# Each compared kind, and the field whose value makes the stream a record belongs to.
KINDS = {"room": "who", "mail": "to", "mail_refused": "to", "im": "to"}


def normalized(event):
    if event.get("type") == "room":
        match = DEAD_MAIL.match(event.get("text", ""))
        if match:
            event["text"] = f"{match.group(1)} {match.group(2)}"
    if event.get("type") == "mail" and isinstance(event.get("body"), str):
        event["body"] = PENDING.sub(r"\1N", event["body"])
    return event


def stream_key(kind, event):
    value = event.get(KINDS[kind])
    return f"{kind} {KINDS[kind]}={json.dumps(value, ensure_ascii=False)}"


def load(path, times=None):
    """Maps each stream ("room who=...", "mail to=[...]", ...) to its records in order;
    `times`, when given, maps each stream to its records' times."""
    streams = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if not line.strip():
                continue
            event = json.loads(line)
            kind = event.get("type")
            if kind not in KINDS:
                continue
            t = event.pop("t", None)
            record = json.dumps(normalized(event), sort_keys=True, ensure_ascii=False)
            streams.setdefault(stream_key(kind, event), []).append(record)
            if times is not None:
                times.setdefault(stream_key(kind, event), []).append(t)
    return streams


def differences(expected, actual):
    problems = []
    for key in sorted(set(expected) | set(actual)):
        a, b = expected.get(key, []), actual.get(key, [])
        if a == b:
            continue
        text = f"{key}: {len(a)} in process, {len(b)} across processes"
        for index in range(max(len(a), len(b))):
            left = a[index] if index < len(a) else "(none)"
            right = b[index] if index < len(b) else "(none)"
            if left != right:
                text += (f"\n  first difference at {index}:\n    in process: {left}"
                         f"\n    across:     {right}")
                break
        problems.append(text)
    return problems


def counts(streams):
    totals = {kind: 0 for kind in KINDS}
    for key, records in streams.items():
        totals[key.split(" ", 1)[0]] += len(records)
    return ", ".join(f"{totals[k]} {k}" for k in KINDS)


def line_gaps(scenario_path, expected_times, actual_times):
    """Across minus in process, for each room line: the members' and the robot's."""
    with open(scenario_path, "rb") as f:
        robot = tomllib.load(f).get("client", {}).get("screen_name", "Guest")
    members, robots = [], []
    for key, times in expected_times.items():
        if key.startswith("room "):
            into = robots if key == stream_key("room", {"who": robot}) else members
            into += [b - a for a, b in zip(times, actual_times.get(key, []))]
    return members, robots


def main():
    expected_times, actual_times = {}, {}
    expected = load(sys.argv[1], expected_times)
    actual = load(sys.argv[2], actual_times)
    problems = differences(expected, actual)
    clocks = ""
    if len(sys.argv) > 3:
        members, robots = line_gaps(sys.argv[3], expected_times, actual_times)
        for who, gaps in (("members'", members), ("robot's", robots)):
            if gaps:
                clocks += f"; {who} lines {statistics.median(gaps):+.3f} s across (median)"
    for problem in problems:
        print(problem)
    print(("same" if not problems else "DIFFERENT") + f": {counts(expected)}{clocks}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
