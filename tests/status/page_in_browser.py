#!/usr/bin/env python3
"""The status page in headless Chromium, driven over the DevTools protocol (a pipe).

Usage: page_in_browser.py ZORV SCENARIO SCREENSHOT.png

Runs the scenario in real time with the status server on, opens the page, and checks that
a request shows in the queue within a second of its line reaching the page, that it leaves
once served, that subjects and room lines written as markup show as text and run
nothing, and that a request an earlier robot left "sending" is listed as uncertain, as text.
Leaves a screenshot of the busy page. Exits 77 (skipped) when there is no Chromium.
"""
import base64
import sqlite3
import fcntl
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIPPED = 77
EVIL_MEMBER = "Mallory"
EVIL_LINE = "Bob: <img src=x onerror=alert(1)> hello"
EVIL_SUBJECT = "</td><script>window.hacked=1</script><b>bold</b>"
# The member of the request an earlier robot was killed sending.
UNCERTAIN_MEMBER = "<b>Eve</b>"

# What the page shows, read in the page: the queue's rows, the room's lines, and any sign
# of markup that became elements or script that ran.
PROBE = """JSON.stringify({
  rows: [...document.querySelectorAll('#send-queue tbody tr')].map(
      (tr) => [...tr.cells].map((td) => td.textContent)),
  room: [...document.querySelectorAll('#room-lines li')].map((li) => li.textContent),
  served: [...document.querySelectorAll('#served li')].map((li) => li.textContent),
  uncertain: document.getElementById('uncertain-section').hidden ? [] :
      [...document.querySelectorAll('#uncertain tbody tr')].map((tr) => tr.cells[1].textContent),
  imgs: document.querySelectorAll('img').length,
  bolds: document.querySelectorAll('b').length - document.querySelectorAll('header b').length,
  scripts: document.querySelectorAll('script').length,
  hacked: window.hacked === 1,
  version: document.body.dataset.version || ''
})"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class DevTools:
    """The DevTools protocol over --remote-debugging-pipe: NUL-ended JSON both ways."""

    def __init__(self, write_fd, read_fd):
        self.out = os.fdopen(write_fd, "wb", buffering=0)
        self.inp = os.fdopen(read_fd, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 1
        self.events = []

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = self.inp.read(65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        ident = self.next_id
        self.next_id += 1
        request = {"id": ident, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = session
        self.out.write(json.dumps(request).encode() + b"\0")
        while True:
            message = self._read_message()
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)


def wait_for_server(url, deadline):
    while time.monotonic() < deadline:
        try:
            with urllib.request.urlopen(url, timeout=1) as response:
                return json.load(response)
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"no status server at {url}")


def leave_uncertain(zorv, scenario, data_dir):
    """A journal in `data_dir` whose last run did not end, killed while sending a mail."""
    subprocess.run([zorv, "simulate", scenario, "--quiet", "--journal", "--data-dir", data_dir],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with sqlite3.connect(os.path.join(data_dir, "zorv.db")) as db:
        run = db.execute("INSERT INTO runs (pid, command, started) VALUES (1, 'serve', "
                         "'2026-12-25T08:00:00.000Z')").lastrowid
        db.execute("INSERT INTO requests (run, last_run, kind, member, argument, entry, heard, "
                   "state) VALUES (?, ?, 'send', ?, '0', ?, '2026-12-25T08:00:01.000Z', "
                   "'sending')", (run, run, UNCERTAIN_MEMBER, UNCERTAIN_MEMBER + " - SEND 0"))


def main():
    zorv, scenario, screenshot = sys.argv[1:4]
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        print("chromium is not installed: skipped")
        return SKIPPED

    port = free_port()
    base = f"http://127.0.0.1:{port}"
    data_dir = tempfile.mkdtemp(prefix="zorv-page-data-")
    leave_uncertain(zorv, scenario, data_dir)
    robot = subprocess.Popen([zorv, "simulate", scenario, "--realtime", "--quiet",
                              "--status", f"127.0.0.1:{port}", "--data-dir", data_dir,
                              "--resume"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    profile = tempfile.mkdtemp(prefix="zorv-chromium-")
    chrome = None
    try:
        wait_for_server(base + "/api/state", time.monotonic() + 15)
        # Above 3 and 4, so that putting them there in the child never overwrites one.
        to_browser_r, to_browser_w, from_browser_r, from_browser_w = [
            fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in (*os.pipe(), *os.pipe())]
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--remote-debugging-pipe",
                 f"--user-data-dir={profile}", "--window-size=1280,1100"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # the sandbox refuses to run as root

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        chrome = subprocess.Popen([browser, *flags, "about:blank"], preexec_fn=child_fds,
                                  close_fds=False,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        tools = DevTools(to_browser_w, from_browser_r)
        targets = tools.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        session = tools.call("Target.attachToTarget",
                             {"targetId": page["targetId"], "flatten": True})["sessionId"]
        tools.call("Page.enable", session=session)
        tools.call("Runtime.enable", session=session)
        tools.call("Page.navigate", {"url": base + "/"}, session=session)

        heard_at = queued_at = left_at = None
        saw_uncertain = False
        saw_evil_line = False
        shot = False
        failures = []
        deadline = time.monotonic() + 45
        while time.monotonic() < deadline:
            result = tools.call("Runtime.evaluate", {"expression": PROBE, "returnByValue": True},
                                session=session)
            probe = json.loads(result["result"].get("value") or "{}")
            if not probe:
                time.sleep(0.05)
                continue
            now = time.monotonic()
            members = [row[1] for row in probe["rows"] if len(row) > 1]
            if heard_at is None and any(EVIL_MEMBER + ": !ZorvBot send 0" in line
                                        for line in probe["room"]):
                heard_at = now
            if queued_at is None and EVIL_MEMBER in members:
                queued_at = now
                row = next(r for r in probe["rows"] if r[1] == EVIL_MEMBER)
                if row[3] != EVIL_SUBJECT:
                    failures.append(f"the subject shows as {row[3]!r}")
            if not shot and len(probe["rows"]) >= 2:
                data = tools.call("Page.captureScreenshot", {"format": "png"}, session=session)
                os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
                with open(screenshot, "wb") as out:
                    out.write(base64.b64decode(data["data"]))
                shot = True
            if queued_at is not None and left_at is None and EVIL_MEMBER not in members:
                left_at = now
            if any(EVIL_LINE in line for line in probe["room"]):
                saw_evil_line = True
            if UNCERTAIN_MEMBER in probe["uncertain"]:
                saw_uncertain = True
            if probe["imgs"] or probe["bolds"] or probe["hacked"] or probe["scripts"] != 1:
                failures.append(f"markup from the room became part of the page: {probe}")
                break
            if (left_at is not None and any(EVIL_MEMBER in s for s in probe["served"]) and shot
                    and saw_uncertain):
                break
            time.sleep(0.05)

        dialogs = [e for e in tools.events if e["method"] == "Page.javascriptDialogOpening"]
        if dialogs:
            failures.append(f"a script ran: {dialogs}")
        if heard_at is None or queued_at is None:
            failures.append(f"the request never showed (heard {heard_at}, queued {queued_at})")
        elif queued_at - heard_at > 1.0:
            failures.append(f"the queue showed the request {queued_at - heard_at:.2f} s after it")
        if left_at is None:
            failures.append("the served request never left the queue")
        if not saw_evil_line:
            failures.append("the room line written as markup never showed as text")
        if not shot:
            failures.append("no screenshot of a busy queue was taken")
        if not saw_uncertain:
            failures.append("the request left sending never showed as uncertain")
        for failure in failures:
            print("FAILED:", failure)
        if not failures:
            print(f"ok: queued {queued_at - heard_at:+.2f} s after heard, left after "
                  f"{left_at - queued_at:.1f} s; screenshot {screenshot}")
        return 1 if failures else 0
    finally:
        if chrome:
            chrome.kill()
            chrome.wait()
        robot.kill()
        robot.wait()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(data_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
