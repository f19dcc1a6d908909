#!/usr/bin/env python3
"""Measures how long litls takes to publish diagnostics after a change.

    litls_latency.py LITLS SOURCE [CHANGES]

Opens SOURCE, then sends CHANGES (20) full-text changes, each adding a
character to the last line, and reports the time from each change to its
last publishDiagnostics notification.
"""
import json
import os
import subprocess
import sys
import time


def frame(o):
    b = json.dumps(o).encode()
    return b"Content-Length: %d\r\n\r\n" % len(b) + b


def read_message(f):
    length = None
    while True:
        line = f.readline()
        if not line:
            return None
        line = line.strip()
        if not line:
            break
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    return json.loads(f.read(length))


def main():
    server, source = sys.argv[1], os.path.abspath(sys.argv[2])
    changes = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    text = open(source, encoding="latin-1").read()
    uri = "file://" + source
    files = None
    p = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def send(o):
        p.stdin.write(frame(o))
        p.stdin.flush()

    def until_published():
        # The server publishes for every file the master reads, the
        # master's own publication last but one or last; wait for all.
        seen = 0
        while True:
            m = read_message(p.stdout)
            if m.get("method") == "textDocument/publishDiagnostics":
                seen += 1
                if m["params"]["uri"] == uri:
                    return m["params"]["diagnostics"]

    send({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}})
    read_message(p.stdout)
    send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    t = time.perf_counter()
    send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
          "params": {"textDocument": {"uri": uri, "languageId": "lit", "version": 1, "text": text}}})
    diags = until_published()
    first = time.perf_counter() - t
    times = []
    for k in range(changes):
        text += " "
        t = time.perf_counter()
        send({"jsonrpc": "2.0", "method": "textDocument/didChange",
              "params": {"textDocument": {"uri": uri, "version": k + 2},
                         "contentChanges": [{"text": text}]}})
        until_published()
        times.append(time.perf_counter() - t)
    send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
    read_message(p.stdout)
    send({"jsonrpc": "2.0", "method": "exit"})
    p.wait()
    times.sort()
    sections = text.count("\n@ ") + text.count("\n@*")
    print("%s: %d bytes, about %d sections, %d diagnostics" % (source, len(text), sections, len(diags)))
    print("open %.1f ms; change: median %.1f ms, worst %.1f ms" %
          (first * 1000, times[len(times) // 2] * 1000, times[-1] * 1000))


if __name__ == "__main__":
    main()
