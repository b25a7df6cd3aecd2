#!/usr/bin/env python3
"""Compares two event streams of one scenario, times aside.

Usage: compare_events.py IN_PROCESS.jsonl CLIENT_PROCESS.jsonl

The room lines, accepted and refused mails and instant messages must be the same, in the
same order for each kind. Prints what differs and exits 1, else prints a summary line.

One room line is compared without its spacing: the robot looks for a dead mail's box twice,
and says "<name>  •N• is dead mail!" when the first look sees it and "<name> •N• is dead
mail!" when the second does. Which look a client in real time is seen by can turn on a few
milliseconds of timer jitter, so either spacing counts as the same line.
"""
import json
import re
import sys

DEAD_MAIL = re.compile(r"^(.*\S) {1,2}(\u2022\d+\u2022 is dead mail!)$")


def normalized(event):
    if event.get("type") == "room":
        match = DEAD_MAIL.match(event.get("text", ""))
        if match:
            event["text"] = f"{match.group(1)} {match.group(2)}"
    return event

KINDS = ("room", "mail", "mail_refused", "im")


def load(path):
    by_kind = {kind: [] for kind in KINDS}
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            if not line.strip():
                continue
            event = json.loads(line)
            kind = event.get("type")
            if kind in by_kind:
                event.pop("t", None)
                by_kind[kind].append(json.dumps(normalized(event), sort_keys=True))
    return by_kind


def main():
    expected, actual = load(sys.argv[1]), load(sys.argv[2])
    problems = 0
    for kind in KINDS:
        if expected[kind] == actual[kind]:
            continue
        problems += 1
        print(f"{kind}: {len(expected[kind])} in process, {len(actual[kind])} across processes")
        for index, (a, b) in enumerate(zip(expected[kind], actual[kind])):
            if a != b:
                print(f"  first difference at {index}:\n    in process: {a}\n    across:     {b}")
                break
    counts = ", ".join(f"{len(expected[k])} {k}" for k in KINDS)
    print(("same" if problems == 0 else "DIFFERENT") + f": {counts}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
