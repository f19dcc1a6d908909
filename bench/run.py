#!/usr/bin/env python3
"""Times EMITTOR and PRINTOR on large generated sources, beside `cat`
copying the same input to a file, as whole processes in the same run;
prints input size, median time, throughput, peak memory and the ratio to
cat, whose runs alternate with the program's so that both meet the same
load. Every run must end normally: "Done." and an outcome of no errors or
warnings only, so that no source stops early at a capacity. Peak memory
is also taken with the stores eight times as large (--capacity=8).

    run.py [EMITTOR [PRINTOR]] [--runs N] [--mb SIZE]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MEMORY_TARGET_KB = 16 * 1024
MEMORY_TARGET_K8_KB = 64 * 1024

# Each source with the programs that run on it and their time targets as
# a multiple of cat (None: measured, no target). EMITTOR's capacities are
# not PRINTOR's: each near-capacity source is for one program.
SOURCES = [
    ("commentary", ["commentary", "MB"], {"emittor": 2.0, "printor": 5.0}),
    ("code", ["code"], {"emittor": None, "printor": None}),
    ("capacity", ["capacity"], {"emittor": 3.5}),
    ("printor-capacity", ["printor-capacity"], {"printor": 10.0}),
    ("sorted-names", ["sorted-names"], {"emittor": 5.0, "printor": 10.0}),
    ("shared-prefix", ["shared-prefix"], {"emittor": 5.0, "printor": 10.0}),
]
GOOD_ENDS = ("(No errors were found.)", "(Did you see the warning message above?)")


def timed(cmd, cwd, stdout):
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL)
    _, status, _ = os.wait4(proc.pid, 0)
    return time.perf_counter() - start, os.waitstatus_to_exitcode(status)


def peak_kb(cmd, cwd):
    """Peak resident memory of one run, in KB. A child forked from this
    interpreter inherits its size until it execs, so GNU time measures it."""
    if not os.path.exists("/usr/bin/time"):
        return 0
    proc = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    return int(proc.stderr.decode().strip().splitlines()[-1])


def timed_run(cmd, cwd, out_name=None, outputs=()):
    """One timed run. cat's copy is emptied before its timer starts; so are
    the programs' own output files (outputs), which would otherwise be
    emptied inside the timed run."""
    for name in outputs:
        path = os.path.join(cwd, name)
        if os.path.exists(path):
            os.remove(path)
    with open(os.path.join(cwd, out_name) if out_name else os.devnull, "wb") as out:
        t, _ = timed(cmd, cwd, out)
    return t


def measure_beside_cat(cmd, cat_cmd, cwd, runs, copy_name, outputs):
    """The median times of the program and of cat, their runs taken in
    turn, so that both meet the same load of a shared machine."""
    times, cat_times = [], []
    for _ in range(runs):
        cat_times.append(timed_run(cat_cmd, cwd, copy_name))
        times.append(timed_run(cmd, cwd, outputs=outputs))
    return statistics.median(times), statistics.median(cat_times)


def ended_normally(cmd, cwd):
    """Whether a run ends with exit code 0, "Done." and a good outcome;
    returns that and the end of its console output."""
    proc = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    console = proc.stdout.decode("latin-1").rstrip("\n")
    ok = proc.returncode == 0 and "Done." in console and console.endswith(GOOD_ENDS)
    return ok, console[-300:]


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
    build = os.path.join(HERE, "..", "build")
    programs = {
        "emittor": os.path.abspath(args[0] if args else os.path.join(build, "extractor", "emittor")),
        "printor": os.path.abspath(args[1] if len(args) > 1 else os.path.join(build, "formatter", "printor")),
    }
    work = tempfile.mkdtemp(prefix="litbench_")
    try:
        print("%-16s %-8s %9s %10s %9s %8s %8s %8s %7s %s" %
              ("source", "program", "input", "time", "cat", "MB/s", "peak", "peak K8", "ratio",
               "target"))
        missed = []
        for name, gen_args, targets in SOURCES:
            # A "-" in an argument starts an option: the file names avoid it.
            base = name.replace("-", "_")
            path = os.path.join(work, base + ".lit")
            gen_args = [str(mb) if a == "MB" else a for a in gen_args]
            subprocess.run([sys.executable, os.path.join(HERE, "gen_lit.py")] + gen_args + [path],
                           check=True, stderr=subprocess.DEVNULL)
            size = os.path.getsize(path)
            for program, target in targets.items():
                cmd = [programs[program], base + ".lit"]
                ok, tail = ended_normally(cmd, work)
                if not ok:
                    print("%s did not end normally on %s:\n%s" % (program, name, tail))
                    missed.append("%s on %s (no normal end)" % (program, name))
                    continue
                outputs = [base + ext for ext in (".PAS", ".QEL", ".lit.POO")]
                p_time, c_time = measure_beside_cat(cmd, ["cat", base + ".lit"], work, runs,
                                                    base + ".copy", outputs)
                p_peak = peak_kb(cmd, work)
                p_peak8 = peak_kb(cmd + ["--capacity=8"], work)
                ratio = p_time / c_time if c_time > 0 else float("inf")
                verdict = "" if target is None else ("%gx %s" % (target, "met" if ratio <= target else "MISSED"))
                if target is not None and ratio > target:
                    missed.append("%s on %s" % (program, name))
                if p_peak > MEMORY_TARGET_KB:
                    missed.append("%s on %s (memory)" % (program, name))
                if p_peak8 > MEMORY_TARGET_K8_KB:
                    missed.append("%s on %s (memory with K = 8)" % (program, name))
                print("%-16s %-8s %7.1fMB %8.1fms %7.1fms %8.1f %6.1fMB %6.1fMB %6.2fx %s" %
                      (name, program, size / 1e6, p_time * 1000, c_time * 1000, size / 1e6 / p_time,
                       p_peak / 1024, p_peak8 / 1024, ratio, verdict))
        print("targets: " + ("all met" if not missed else "missed for " + ", ".join(missed)))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
