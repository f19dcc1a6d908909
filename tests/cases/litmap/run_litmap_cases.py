#!/usr/bin/env python3
"""End-to-end cases of litmap with the real compiler.

    run_litmap_cases.py EMITTOR LITMAP CASES_DIR [NAME...]

Each case is a folder: the sources of a literate program with a fault put
in on purpose (in the master, a change file, an include file or a macro),
`args` (the EMITTOR arguments, one a line), and `expected`: the compiler's
messages as litmap rewrites them, one a line, in order. The case is copied
to a fresh folder (beside a copy of the project's lib/, where examples find
it), extracted with EMITTOR, compiled with `fpc -Mtp`, and the compiler's
output is piped through litmap with the same arguments. The lines that
litmap rewrote (those with a "[section" note) must equal `expected`; every
other line must pass unchanged. A case with `expected_output` compiles
cleanly instead (`expected` may then be left out), and its program must
print exactly that.

A case with `queries` needs no compiler: it asks litmap itself. Each line
of `queries` is one call, its options put after the EMITTOR arguments
(`--line 9,2`, `--all`); a case with `input` first runs litmap as a filter
on that text. What the calls print, one after the other, must equal
`expected` byte for byte.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LIB = os.path.normpath(os.path.join(HERE, "..", "..", "..", "lib"))


def run_case(emittor, litmap, case_dir, work):
    name = os.path.basename(case_dir)
    # The same depth below the copy of lib/ as an example below examples/.
    dest = os.path.join(work, name, "case", name)
    os.makedirs(os.path.dirname(dest))
    shutil.copytree(case_dir, dest)
    if os.path.isdir(LIB):
        shutil.copytree(LIB, os.path.join(work, name, "lib"))
    with open(os.path.join(dest, "args")) as f:
        args = [a for a in f.read().splitlines() if a]
    expected = []
    if os.path.exists(os.path.join(dest, "expected")):
        with open(os.path.join(dest, "expected")) as f:
            expected = f.read().splitlines()
    expected_output = None
    if os.path.exists(os.path.join(dest, "expected_output")):
        with open(os.path.join(dest, "expected_output"), "rb") as f:
            expected_output = f.read()
    ext = subprocess.run([emittor] + args, cwd=dest, capture_output=True, text=True)
    if ext.returncode != 0:
        return "emittor failed:\n" + ext.stdout
    if os.path.exists(os.path.join(dest, "queries")):
        return run_queries(litmap, args, dest)
    stem = args[0].split("/")[0].split("-")[0]
    pas = os.path.splitext(stem)[0] + ".PAS"
    comp = subprocess.run(["fpc", "-Mtp", pas], cwd=dest, capture_output=True)
    compiler_output = comp.stdout + comp.stderr
    mapped = subprocess.run([litmap] + args, cwd=dest, input=compiler_output, capture_output=True)
    if mapped.returncode != 0:
        return "litmap failed: " + mapped.stderr.decode(errors="replace")
    before = compiler_output.decode(errors="replace").splitlines()
    after = mapped.stdout.decode(errors="replace").splitlines()
    if len(before) != len(after):
        return "litmap changed the number of lines"
    rewritten = []
    for b, a in zip(before, after):
        if "[section" in a:
            rewritten.append(a)
        elif a != b:
            return "a line changed without a note:\n  " + b + "\n  " + a
    if rewritten != expected:
        return ("expected:\n  " + "\n  ".join(expected) + "\ngot:\n  " + "\n  ".join(rewritten) +
                "\ncompiler output:\n  " + "\n  ".join(before))
    if expected_output is not None:
        if comp.returncode != 0:
            return "the program did not compile:\n  " + "\n  ".join(before)
        prog = os.path.join(dest, os.path.splitext(pas)[0])
        try:
            run = subprocess.run([prog], cwd=dest, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            return "the program did not end"
        if run.stdout != expected_output:
            return "the program printed:\n" + run.stdout.decode(errors="replace")
        return None
    if comp.returncode == 0:
        return "the program compiled: the case breaks nothing"
    return None


def run_queries(litmap, args, dest):
    with open(os.path.join(dest, "expected"), "rb") as f:
        expected = f.read()
    calls = []
    if os.path.exists(os.path.join(dest, "input")):
        with open(os.path.join(dest, "input"), "rb") as f:
            calls.append(([], f.read()))
    with open(os.path.join(dest, "queries")) as f:
        calls += [(q.split(), b"") for q in f.read().splitlines() if q]
    printed = b""
    for options, stdin in calls:
        mapped = subprocess.run([litmap] + args + options, cwd=dest, input=stdin,
                                capture_output=True)
        if mapped.returncode != 0:
            return ("litmap " + " ".join(options) + " failed: " +
                    mapped.stderr.decode(errors="replace"))
        printed += mapped.stdout
    if printed != expected:
        return ("expected:\n" + expected.decode(errors="replace") + "got:\n" +
                printed.decode(errors="replace"))
    return None


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    emittor, litmap, cases = (os.path.abspath(a) for a in sys.argv[1:4])
    if shutil.which("fpc") is None:
        print("litmap cases: the Free Pascal compiler 'fpc' is not installed", file=sys.stderr)
        return 1
    names = sys.argv[4:] or sorted(
        d for d in os.listdir(cases) if os.path.isdir(os.path.join(cases, d)))
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            error = run_case(emittor, litmap, os.path.join(cases, name), work)
            if error:
                failed += 1
                print("FAIL " + name + ": " + error)
            else:
                print("ok   " + name)
    print("%d cases, %d failed" % (len(names), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
