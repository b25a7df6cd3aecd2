"""Reads an event stream (one JSON object a line) for the end-to-end checks."""
import json


def read_records(path):
    """Returns (records, failures): every line that is an object with a number "t" and a
    string "type", and a line of text for each that is not, or for a file that cannot be
    read. Blank lines are skipped."""
    try:
        with open(path, encoding="utf-8") as stream:
            lines = stream.read().splitlines()
    except OSError as error:
        return [], [f"cannot read {path}: {error}"]
    records, failures = [], []
    for number, line in enumerate(lines, 1):
        if not line:
            continue
        try:
            record = json.loads(line)
        except json.JSONDecodeError:
            failures.append(f"{path}:{number} is not JSON: {line[:80]!r}")
            continue
        if not (isinstance(record, dict) and isinstance(record.get("t"), (int, float))
                and isinstance(record.get("type"), str)):
            failures.append(f"{path}:{number} has no number t and string type: {line[:80]!r}")
            continue
        records.append(record)
    return records, failures
