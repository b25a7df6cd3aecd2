#!/usr/bin/env python3
"""Checks a robot run whose client process failed mid-serve (see client_faults.toml).

    check_client_fault.py exit|hang FAULT_TIME SCENARIO.toml EVENTS.jsonl

scripts/win32.sh runs zorv.exe simulate --client-process under a hard timeout with
ZORV_CLIENT_FAULT=KIND@FAULT_TIME, then this. What is asserted:
  - the event stream is well formed: one JSON object a line, each with a number "t" and a
    string "type", in time order, and one "end" record, the last, ended by "duration" at the
    scenario's end or later: the robot ran to the end of the run;
  - every operator action of the scenario after the fault is recorded within a second of
    its time: the robot's loop never stalled on the failed client (one before the fault
    only before the fault: the robot's loading steps may hold it on a loaded machine);
  - the robot noted the failure exactly once: "...process has ended." when the client died,
    "...did not answer in time..." when it hung;
  - the client's records up to the fault are in the stream (it writes them as they happen):
    every member's line scripted before the fault, which only the client records, is there;
  - the fault came mid-serve: the mail the robot was forwarding was never taken (no "mail"
    record), and a hung client handled nothing after the fault.
Prints "ok" and exits 0, or prints what failed and exits 1.
"""
import sys
import tomllib

from event_stream import read_records

NOTES = {
    "exit": "The chat client's process has ended.",
    "hang": "The chat client did not answer in time; it may be hung or gone.",
}
OPERATOR_KEYS = ("click", "dblclick", "press", "type", "menu")


def check(kind, fault_time, scenario, records):
    failures = []
    times = [r["t"] for r in records[:-1]]
    if times != sorted(times):
        failures.append("the records are not in time order")
    ends = [r for r in records if r["type"] == "end"]
    duration = scenario["run"]["duration"]
    if len(ends) != 1 or records[-1]["type"] != "end":
        failures.append(f"{len(ends)} end records, last record {records[-1]['type']!r}")
    elif records[-1].get("reason") != "duration" or records[-1]["t"] < duration:
        failures.append(f"the run ended early: {records[-1]}")

    for event in scenario.get("event", []):
        key = next((k for k in OPERATOR_KEYS if k in event), None)
        if key is None:
            continue
        at = event["at"]
        # Before the fault an action may wait for the robot's loading steps, which a loaded
        # machine makes slow; after it, within a second shows the loop never stalled.
        latest = fault_time if at < fault_time else at + 1
        seen = [r for r in records if r["type"] == "operator" and r.get("action") == key
                and r.get("target") == event[key] and at - 0.001 <= r["t"] < latest]
        if not seen:
            failures.append(f"operator {key} {event[key]} at {at} s not recorded on time")

    notes = [r for r in records if r["type"] == "note" and r.get("text") == NOTES[kind]]
    if len(notes) != 1:
        failures.append(f"{len(notes)} notes {NOTES[kind]!r}, not one")

    for event in scenario.get("event", []):
        if "say" in event and event["at"] < fault_time:
            said = [r for r in records if r["type"] == "room" and r.get("who") == event["who"]
                    and r.get("text") == event["say"]]
            if not said:
                failures.append(f"{event['who']}'s line at {event['at']} s, before the fault, "
                                "is not in the stream")
    mails = [r for r in records if r["type"] == "mail"]
    if mails:
        failures.append(f"the forward under way at {fault_time} s completed: {mails[0]}")
    if kind == "hang":
        late = [r for r in records if r["type"] in ("room", "mail", "mail_refused", "im")
                and r["t"] > fault_time]
        if late:
            failures.append(f"the hung client handled something after {fault_time} s: {late[0]}")
    return failures


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in NOTES:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    kind, fault_time, scenario_path, events_path = sys.argv[1:]
    with open(scenario_path, "rb") as f:
        scenario = tomllib.load(f)
    records, failures = read_records(events_path)
    if not records and not failures:
        failures = ["the event stream is empty"]
    if failures:
        for failure in failures:
            print(failure)
        return 1
    failures = check(kind, float(fault_time), scenario, records)
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"ok: {kind} at {fault_time} s: the robot ran to the end and noted it once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
