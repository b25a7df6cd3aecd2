#!/usr/bin/env python3
"""Checks every #include of the sources against the layers' allowed directions, and that
only the layers that drive or are the chat client spell its windows' classes and labels.

Usage: check_layers.py [SRC_DIR]   (default: the project's src/)

Each folder of src/ is a layer; a file may include its own layer and the layers listed
for it below, nothing else. A string literal that is one of the client's window classes,
captions, control labels, menu commands or answers (CLIENT_CLASS, CLIENT_TEXTS) may stand
only in client/ and sim/ (and the files of CLIENT_TEXT_EXEMPT); every other layer asks
client/ for the window. Prints every offending line as FILE:LINE: ... and exits 1.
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
    # The command line reaches the robot only through its assembly (robot/); it builds the
    # desktop the robot works through (client/desktop.h) and the world around it, and wires
    # the status server and the journal to the engine's observer.
    "app": {"gui", "robot", "client", "forms", "sim", "status", "journal", "platform"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')

# The client's window classes (compared without regard to case, as the window system does).
CLIENT_CLASS = re.compile(r"^(_aol_\w+|aol frame25|mdiclient|richcntl|#32770|static)$", re.I)
# The captions, labels, menu commands and answers of the client that the robot looks for,
# spelt as the client shows them.
CLIENT_TEXTS = {
    "Welcome", "Welcome,", "America Online", "&About America Online",
    "New Mail", "Incoming FlashMail", "Read", "Open", "Keep As New", "Forward", "Subject:",
    "To:", "Send", "Compose Mail", "Error", "OK", "Get a Member's Profile",
    "Send Instant Message", "Send an Instant Message", "Preferences", "Mail", "Mail Preferences",
    "Confirm mail after it has been sent", "Close mail after it has been sent",
    "Favorite Places", "Edit Go To Menu",
    "&Mail", "&File", "Mem&bers", "Read &New Mail", "Read &Incoming Mail",
    "Read &Incoming FlashMail", "&Compose Mail", "Stop Incoming Text", "Set Preferences\tCtrl+=",
    "That message is no longer available.", " cannot currently receive Instant Messages.",
    " is not currently signed on",
}
# The captions of the client's top-level windows, which the window system compares without
# regard to case.
CLIENT_CAPTIONS = {"america online", "favorite places", "mail preferences"}
# The layers that drive the client or are one.
CLIENT_LAYERS = {"client", "sim"}
# Files outside them that may spell client texts, and why.
CLIENT_TEXT_EXEMPT = {
    # The Win32 backend's client library finds the real client's frame by its class.
    "platform/win32": None,
    # The soak's hostile mail subjects copy the client's labels on purpose.
    "app/soak/soak_scenario.cc": None,
    # The robot's own menu: its mail-source items bear the same captions as the client's.
    "server/menu_form.cc": {"&Mail", "New Mail"},
}
# String and character literals and comments, in the order they stand.
TOKEN = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'|//[^\n]*|/\*.*?\*/', re.S)
ESCAPE = re.compile(r"\\(.)")


def exemption(relative: str):
    """The texts `relative` may spell: None for all, a set for some, set() for none."""
    for prefix, texts in CLIENT_TEXT_EXEMPT.items():
        if relative == prefix or relative.startswith(prefix + "/"):
            return texts
    return set()


def client_literals(text: str, allowed: set):
    """(line, literal) of every client class or label literal in the source `text`."""
    for token in TOKEN.finditer(text):
        literal = token.group(0)
        if not literal.startswith('"'):
            continue
        value = ESCAPE.sub(lambda m: "\t" if m.group(1) == "t" else m.group(1), literal[1:-1])
        if value in allowed:
            continue
        if (CLIENT_CLASS.match(value) or value in CLIENT_TEXTS or
                value.lower() in CLIENT_CAPTIONS):
            yield text.count("\n", 0, token.start()) + 1, literal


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
        text = path.read_text(encoding="utf-8")
        relative = path.relative_to(src).as_posix()
        allowed = exemption(relative)
        if layer not in CLIENT_LAYERS and allowed is not None:
            for number, literal in client_literals(text, allowed):
                problems.append(f"{path}:{number}: only client/ names the chat client's windows "
                                f"and controls: {literal}")
        for number, line in enumerate(text.splitlines(), 1):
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
        print(f"{len(problems)} line(s) against the layers' directions")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
