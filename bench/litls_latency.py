#!/usr/bin/env python3
"""Measures how long litls takes to publish diagnostics after a change.

    litls_latency.py LITLS SOURCE [CHANGES] [--max-ms MS]
    litls_latency.py LITLS --generate KIND DIR [CHANGES] [--max-ms MS]

Opens SOURCE (or the source that "bench/gen_lit.py KIND" writes into DIR:
"capacity" has 1,960 sections that EMITTOR reads whole, "printor-capacity"
1,950 sections that PRINTOR reads whole), then sends CHANGES (20) full-text changes, each adding a
character to the last line, and reports the time from each change to the
publication of the master's diagnostics. With --max-ms, exits 1 when the
median is above MS milliseconds.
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
    args = sys.argv[1:]
    max_ms = None
    if "--max-ms" in args:
        k = args.index("--max-ms")
        max_ms = float(args[k + 1])
        del args[k:k + 2]
    if args[1] == "--generate":
        kind, folder = args[2], args[3]
        os.makedirs(folder, exist_ok=True)
        source = os.path.join(os.path.abspath(folder), kind + ".lit")
        gen = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen_lit.py")
        subprocess.run([sys.executable, gen, kind, source], check=True,
                       stderr=subprocess.DEVNULL)
        args[1:4] = [source]
    server, source = args[0], os.path.abspath(args[1])
    changes = int(args[2]) if len(args) > 2 else 20
    text = open(source, encoding="latin-1").read()
    uri = "file://" + source
    p = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def send(o):
        p.stdin.write(frame(o))
        p.stdin.flush()

    def until_published():
        while True:
            m = read_message(p.stdout)
            if m.get("method") == "textDocument/publishDiagnostics":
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
    median = times[len(times) // 2] * 1000
    print("open %.1f ms; change: median %.1f ms, worst %.1f ms" %
          (first * 1000, median, times[-1] * 1000))
    if max_ms is not None and median > max_ms:
        print("the median is above %g ms" % max_ms)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
