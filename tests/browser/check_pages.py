#!/usr/bin/env python3
"""Loads lithtml's pages in a real browser (a headless Chromium, driven
through its DevTools protocol on a pipe) and checks what a reader would
meet: the page loads with no console error and asks for nothing outside
itself, every link lands on an element of the page, no string constant is
broken across two lines, and no macro is shown as written. A screenshot of the first screen of each page
is written to OUT_DIR, to look at after a failure.

    check_pages.py PRINTOR LITHTML EXAMPLES_DIR OUT_DIR

The pages: every example's checked-in page, and a page of many sections
made by printor and lithtml from a generated source. Without a browser the
check is skipped (exit code 77)."""
import base64
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
BROWSERS = ("chromium-headless-shell", "chromium", "chromium-browser")
# How long the browser may take to answer, in seconds.
PATIENCE = 30
# Narrow enough that long code lines wrap, which is where a string could
# be broken.
WIDTH, HEIGHT = 480, 900

# Runs in the page: the links that land nowhere and the strings that the
# browser broke across lines.
CHECK = r"""
(() => {
  const dead = [];
  for (const a of document.querySelectorAll('a[href]')) {
    const href = a.getAttribute('href');
    if (!href.startsWith('#') || !document.getElementById(href.slice(1))) dead.push(href);
  }
  const broken = [];
  for (const s of document.querySelectorAll('.s, .v')) {
    const tops = new Set([...s.getClientRects()].map(r => Math.round(r.top)));
    if (tops.size > 1) broken.push(s.textContent);
  }
  return JSON.stringify({unknown: document.querySelectorAll('.unk').length,
                         links: document.querySelectorAll('a[href]').length,
                         strings: document.querySelectorAll('.s, .v').length,
                         dead: dead.slice(0, 10), broken: broken.slice(0, 10)});
})()
"""


class Browser:
    """A headless browser with its DevTools protocol on fds 3 and 4."""

    def __init__(self, program, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def dup_pipes():  # in the child: the protocol's fds, whatever the pipes got
            r, w = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self.proc = subprocess.Popen(
            [program, "--headless", "--remote-debugging-pipe", "--no-sandbox", "--disable-gpu",
             "--disable-dev-shm-usage",
             "--no-first-run", "--user-data-dir=" + profile, "--window-size=%d,%d" % (WIDTH, HEIGHT),
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=dup_pipes, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.wait(lambda m: m.get("id") == self.next_id)

    def wait(self, done):
        while True:
            while b"\0" not in self.buffer:
                if not select.select([self.from_browser], [], [], PATIENCE)[0]:
                    raise RuntimeError("the browser did not answer within %d s" % PATIENCE)
                chunk = os.read(self.from_browser, 1 << 16)
                if not chunk:
                    raise RuntimeError("the browser ended")
                self.buffer += chunk
            raw, self.buffer = self.buffer.split(b"\0", 1)
            message = json.loads(raw)
            if done(message):
                if "error" in message:
                    raise RuntimeError(message["error"])
                return message
            if "method" in message:
                self.events.append(message)

    def close(self):
        try:
            self.send("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def check_page(browser, page, shot):
    """The problems of one page; its first screen goes to shot."""
    target = browser.send("Target.createTarget", {"url": "about:blank"})["result"]["targetId"]
    session = browser.send("Target.attachToTarget",
                           {"targetId": target, "flatten": True})["result"]["sessionId"]
    for domain in ("Page", "Runtime", "Log", "Network"):
        browser.send(domain + ".enable", session=session)
    browser.send("Emulation.setDeviceMetricsOverride",
                 {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False},
                 session=session)
    browser.events.clear()
    url = "file://" + os.path.abspath(page)
    browser.send("Page.navigate", {"url": url}, session=session)
    browser.wait(lambda m: m.get("method") == "Page.loadEventFired"
                 and m.get("sessionId") == session)
    result = browser.send("Runtime.evaluate", {"expression": CHECK, "returnByValue": True},
                          session=session)["result"]["result"]["value"]
    found = json.loads(result)
    png = browser.send("Page.captureScreenshot", {"format": "png"}, session=session)
    with open(shot, "wb") as f:
        f.write(base64.b64decode(png["result"]["data"]))
    problems = []
    for event in browser.events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Network.requestWillBeSent" and params["request"]["url"] != url:
            problems.append("asks for " + params["request"]["url"])
        elif method == "Runtime.exceptionThrown":
            problems.append("script error: " + json.dumps(params)[:200])
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "warning"):
            problems.append("console %s: %s" % (params["type"], json.dumps(params["args"])[:200]))
        elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
            problems.append("console %s: %s" % (params["entry"]["level"],
                                                params["entry"]["text"][:200]))
    problems += ["a link lands nowhere: " + d for d in found["dead"]]
    problems += ["a string is broken across lines: " + b for b in found["broken"]]
    if found["unknown"]:
        problems.append("%d macros shown as written" % found["unknown"])
    if found["links"] == 0:
        problems.append("no links at all")
    browser.send("Target.closeTarget", {"targetId": target})
    return problems, found


def many_sections_source():
    """A program of many sections, all adding to one section name, with
    strings long enough that their code lines wrap."""
    lines = ["\\def\\title{MANY}", "@* Many sections. The program and its parts.",
             "@p program many(output); var @!count: integer;",
             "begin count := 0; @<Procedures@> end."]
    for i in range(1, 901):
        lines += ["@ Part %d: it writes a line of its own and counts it in |count|." % i,
                  "@<Procedures@>=",
                  "writeln(output, ' refused, with a string long enough to wrap %d.', count);" % i,
                  "count := count + 1;"]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    printor, lithtml, examples, out_dir = (os.path.abspath(a) for a in sys.argv[1:])
    program = next((shutil.which(b) for b in BROWSERS if shutil.which(b)), None)
    if program is None:
        print("browser check skipped: no headless Chromium installed "
              "(apt-get install chromium-headless-shell)")
        return SKIP
    os.makedirs(out_dir, exist_ok=True)
    pages = sorted(os.path.join(examples, d, d + ".html") for d in os.listdir(examples)
                   if os.path.exists(os.path.join(examples, d, d + ".html")))
    work = tempfile.mkdtemp(prefix="litbrowser_")
    browser = None
    try:
        with open(os.path.join(work, "many.lit"), "w") as f:
            f.write(many_sections_source())
        for cmd in ([printor, "many"], [lithtml, "many.QEL"]):
            run = subprocess.run(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if run.returncode != 0:
                print("browser check: %s failed:\n%s" % (" ".join(cmd), run.stdout.decode()))
                return 1
        pages.append(os.path.join(work, "many.html"))
        browser = Browser(program, os.path.join(work, "profile"))
        failed = 0
        for page in pages:
            name = os.path.splitext(os.path.basename(page))[0]
            shot = os.path.join(out_dir, name + ".png")
            try:
                problems, found = check_page(browser, page, shot)
            except RuntimeError as e:
                print("FAIL %s: %s (%s)" % (page, e, program))
                return 1
            if problems:
                failed += 1
                print("FAIL %s (first screen: %s)" % (page, shot))
                for p in problems[:20]:
                    print("  " + p)
            else:
                print("ok   %s: %d links, %d strings (first screen: %s)"
                      % (name, found["links"], found["strings"], shot))
        return 1 if failed else 0
    finally:
        if browser:
            browser.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
