#!/usr/bin/env python3
"""Checks a `zorv.exe serve --start` run against a chat client that ran on its own.

    check_serve.py SCENARIO.toml CLIENT.jsonl ROBOT.jsonl

scripts/win32.sh starts zorv-client.exe SCENARIO --events CLIENT.jsonl, then a few seconds
later zorv.exe serve --start --events ROBOT.jsonl, and ends the robot with SIGINT once the
client has ended. What is asserted:
  - both streams are well formed (one JSON object a line, a number "t", a string "type");
  - the robot pressed Get Mail, then Start, by itself, and its stream ends with "SIGINT";
  - the client's records, which are the service's: for every "!NAME send N" a member said,
    exactly one mail forwarding mail N ("forwarded", the mailbox's subject) went to that
    member, and no other mail was sent.
Prints "ok: ..." and exits 0, or prints what failed and exits 1.
"""
import re
import sys
import tomllib

from event_stream import read_records


def check(scenario, client, robot):
    client_records, failures = read_records(client)
    robot_records, more = read_records(robot)
    failures += more
    if failures:
        return failures, ""

    clicks = [r["target"] for r in robot_records if r["type"] == "operator"]
    if clicks != ["Server.Picture16", "Server.Picture13"]:
        failures.append(f"the robot's own clicks were {clicks}, not Get Mail then Start")
    if not robot_records or robot_records[-1] != {**robot_records[-1], "type": "end",
                                                   "reason": "SIGINT"}:
        failures.append(f"the robot's stream does not end with SIGINT: {robot_records[-1:]}")

    subjects = [mail["subject"] for mail in scenario.get("mail", [])]
    screen_name = scenario["client"]["screen_name"]
    wanted = []
    for event in scenario.get("event", []):
        match = re.fullmatch(rf"!{screen_name} send (\d+)", event.get("say", ""), re.IGNORECASE)
        if match:
            wanted.append((event["who"], subjects[int(match.group(1))]))
    sent = [(mail["to"][0] if len(mail["to"]) == 1 else tuple(mail["to"]), mail.get("forwarded"))
            for mail in client_records if mail["type"] == "mail"]
    if sorted(sent) != sorted(wanted):
        failures.append(f"mails sent {sorted(sent)}; the requests asked for {sorted(wanted)}")
    return failures, f"{len(sent)} requests served by a robot that attached to a running client"


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as file:
        scenario = tomllib.load(file)
    failures, summary = check(scenario, sys.argv[2], sys.argv[3])
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"ok: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
