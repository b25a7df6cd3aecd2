#!/usr/bin/env python3
"""Checks a robot run across processes whose client was restarted, or had a second client
started beside it (see client_restart.toml and second_client.toml).

    check_client_follow.py restart ROBOT.jsonl BACK.jsonl
    check_client_follow.py second ROBOT.jsonl OTHER.jsonl

ROBOT.jsonl is zorv.exe's merged event stream (its records and its first client's); the
other file is the event stream of the zorv-client.exe that scripts/win32.sh started beside it.
What is asserted:
  - restart: the robot's stream is well formed and ran to its end; it noted once that the
    client went and then once that it came back; Alice was served by the first client and Bob by
    the one that came back (a forward of mail 1 to Bob, and the robot's room line about him
    in that client's room), with no operator action after the first Start;
  - second: the robot noted the other client once, served Alice and Bob through its own
    client, and the other client saw no line of the robot's, no mail and no instant message.
Prints "ok" and exits 0, or prints what failed and exits 1.
"""
import sys

from event_stream import read_records

GONE = "The chat client has gone; the robot waits for it to run again."
BACK = "The chat client runs again; the robot serves it."
OTHER = "Another chat client has started; the robot stays with the one it serves."


def notes(records, text):
    return sum(1 for r in records if r["type"] == "note" and r.get("text") == text)


def forwards(records, member):
    return [r.get("forwarded") for r in records
            if r["type"] == "mail" and member in r.get("to", []) and "forwarded" in r]


def check(kind, robot, other):
    failures = []
    if not robot or robot[-1]["type"] != "end" or robot[-1].get("reason") != "duration":
        failures.append(f"the robot's run did not reach its end: {robot[-1] if robot else None}")
    if kind == "restart":
        # The client that came back goes too, at the end of its own run: one note each time.
        back = next((i for i, r in enumerate(robot)
                     if r["type"] == "note" and r.get("text") == BACK), len(robot))
        if notes(robot[:back], GONE) != 1 or notes(robot, BACK) != 1:
            failures.append(f"{notes(robot[:back], GONE)} notes {GONE!r} before "
                            f"{notes(robot, BACK)} notes {BACK!r}, not one each")
        if forwards(robot, "Alice") != ["Elvis - live 1977"]:
            failures.append(f"Alice got {forwards(robot, 'Alice')} from the first client")
        if forwards(other, "Bob") != ["Queen - Live Aid 1985"]:
            failures.append(f"Bob got {forwards(other, 'Bob')} from the client that came back")
        said = [r for r in other if r["type"] == "room" and r.get("who") == "ZorvBot"
                and "bob" in r.get("text", "")]
        if not said:
            failures.append("the robot said nothing about Bob in the room of the client that came back")
        late = [r for r in robot if r["type"] == "operator" and r.get("t", 0) > 9]
        if late:
            failures.append(f"operator actions after the start: {late}")
    else:
        if notes(robot, OTHER) != 1:
            failures.append(f"{notes(robot, OTHER)} notes {OTHER!r}, not one")
        if forwards(robot, "Alice") != ["Queen - Live Aid 1985"]:
            failures.append(f"Alice got {forwards(robot, 'Alice')}")
        if forwards(robot, "Bob") != ["Elvis - live 1977"]:
            failures.append(f"Bob got {forwards(robot, 'Bob')}")
        spoken = [r for r in other if r["type"] == "room" and r.get("who") == "Otherbot"]
        sent = [r for r in other if r["type"] in ("mail", "mail_refused", "im")]
        if spoken or sent:
            failures.append(f"the robot worked the other client: {(spoken + sent)[:3]}")
        if not any(r["type"] == "room" and r.get("who") == "Carol" for r in other):
            failures.append("the other client's room heard nothing: it did not run")
    return failures


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("restart", "second"):
        print(__doc__)
        return 2
    robot, failures = read_records(sys.argv[2])
    other, more = read_records(sys.argv[3])
    failures += more + check(sys.argv[1], robot, other)
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
