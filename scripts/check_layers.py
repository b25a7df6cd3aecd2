#!/usr/bin/env python3
"""Checks every #include of the sources against the layers' allowed directions.

Usage: check_layers.py [SRC_DIR]   (default: the project's src/)

Each folder of src/ is a layer; a file may include its own layer and the layers listed
for it below, nothing else. Prints every offending line as FILE:LINE: ... and exits 1.
"""
import pathlib
import re
import sys

# Who may include whom: each layer's direct and indirect dependencies.
ALLOWED = {
    "platform": set(),
    "forms": {"platform"},
    "client": {"forms", "platform"},
    "server": {"client", "forms", "platform"},
    "commands": {"server", "client", "forms", "platform"},
    "windows": {"server", "client", "forms", "platform"},
    "robot": {"commands", "windows", "server", "client", "forms", "platform"},
    "sim": {"platform"},
    "gui": {"forms", "sim", "platform"},
    "status": {"platform"},
    "journal": {"platform"},
    "app": {"gui", "robot", "commands", "windows", "server", "client", "forms", "sim",
            "status", "journal", "platform"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                       pathlib.Path(__file__).resolve().parent.parent / "src")
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cc"}:
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in ALLOWED:
            problems.append(f"{path}:1: folder '{layer}' is no known layer")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target != layer and target not in ALLOWED[layer]:
                problems.append(f"{path}:{number}: {layer}/ may not include {target}/: "
                                f"{line.strip()}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layers' directions")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
