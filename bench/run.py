#!/usr/bin/env python3
"""Times EMITTOR on large generated sources, beside `cat` copying the same
input to a file, as whole processes; prints input size, median time,
throughput, peak memory and the ratio to cat.

    run.py [EMITTOR] [--runs N] [--mb SIZE]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(cmd, cwd, stdout):
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    return elapsed, usage.ru_maxrss, proc.returncode


def peak_kb(cmd, cwd):
    """Peak resident memory of one run, in KB. A child forked from this
    interpreter inherits its size until it execs, so GNU time measures it."""
    if not os.path.exists("/usr/bin/time"):
        return 0
    proc = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    return int(proc.stderr.decode().strip().splitlines()[-1])


def measure(cmd, cwd, runs, out_name=None):
    times, code = [], 0
    for _ in range(runs):
        with open(os.path.join(cwd, out_name) if out_name else os.devnull, "wb") as out:
            t, _, code = timed(cmd, cwd, out)
        times.append(t)
    return statistics.median(times), peak_kb(cmd, cwd), code


def main():
    args = sys.argv[1:]
    runs, mb = 7, 20.0
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    if "--mb" in args:
        i = args.index("--mb")
        mb = float(args[i + 1])
        del args[i:i + 2]
    emittor = os.path.abspath(args[0] if args else os.path.join(HERE, "..", "build", "extractor", "emittor"))
    work = tempfile.mkdtemp(prefix="litbench_")
    try:
        sources = [
            ("commentary", ["commentary", str(mb)], 3.0),
            ("code", ["code"], None),
            ("capacity", ["capacity"], 5.0),
        ]
        print("%-11s %10s %9s %9s %10s %9s %7s %s" %
              ("source", "input", "emittor", "cat", "MB/s", "peak", "ratio", "target"))
        worst = []
        for name, gen_args, target in sources:
            path = os.path.join(work, name + ".lit")
            subprocess.run([sys.executable, os.path.join(HERE, "gen_lit.py")] + gen_args[:1] +
                           gen_args[1:] + [path], check=True)
            size = os.path.getsize(path)
            e_time, e_peak, code = measure([emittor, name], work, runs)
            if code != 0:
                print("emittor exited with %d on %s" % (code, name))
                return 1
            c_time, _, _ = measure(["cat", name + ".lit"], work, runs, name + ".copy")
            ratio = e_time / c_time if c_time > 0 else float("inf")
            ok = "" if target is None else ("%.0fx %s" % (target, "met" if ratio <= target else "MISSED"))
            if target is not None and ratio > target:
                worst.append(name)
            print("%-11s %8.1fMB %8.1fms %8.1fms %10.1f %7.1fMB %6.2fx %s" %
                  (name, size / 1e6, e_time * 1000, c_time * 1000, size / 1e6 / e_time,
                   e_peak / 1024, ratio, ok))
            if e_peak > 16 * 1024:
                worst.append(name + " (memory)")
        print("targets: " + ("all met" if not worst else "missed for " + ", ".join(worst)))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
