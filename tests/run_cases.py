#!/usr/bin/env python3
"""Runs the end-to-end cases: each folder under tests/cases/<program>/ holds
the arguments (file `args`, one per line), the input files, and `expected/`
with `console` (exact bytes of standard output), `exit_code`, `stderr` (for
a program that reports there; without it standard error must stay empty),
and every file that must exist after the run. The case is copied into a fresh temporary
folder, the program runs there, and everything is compared byte by byte;
files that were not inputs and are not expected must not exist. An input
file named in `expected/` too must hold those bytes afterwards (an earlier
output that a run must leave alone, or replace); any other input file must
be left as it was.

    run_cases.py PROGRAM CASES_DIR [--update] [--with-arg=ARG] [names...]

--update rewrites the expectations from what the program did: use it only
to review a deliberate change, then check every byte against the rules.
--with-arg=ARG adds ARG after every case's arguments (--with-arg=--capacity=3:
larger tables change nothing else); the cases that stop at a capacity are
passed over then."""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile


def read(path):
    with open(path, "rb") as f:
        return f.read()


def show_diff(name, want, got):
    w = want.decode("latin-1").splitlines(keepends=True)
    g = got.decode("latin-1").splitlines(keepends=True)
    out = "".join(difflib.unified_diff(w, g, "expected/" + name, "actual/" + name))
    return out if out else "  (differ in bytes: %r vs %r)\n" % (want[-80:], got[-80:])


def run_case(program, case_dir, update, extra_args=()):
    work = tempfile.mkdtemp(prefix="litcase_")
    try:
        inputs = set()
        for entry in os.listdir(case_dir):
            if entry in ("expected", "args", "README"):
                continue
            src = os.path.join(case_dir, entry)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(work, entry))
                for root, _, names in os.walk(src):
                    for n in names:
                        inputs.add(os.path.relpath(os.path.join(root, n), case_dir))
            else:
                shutil.copy(src, os.path.join(work, entry))
                inputs.add(entry)
        args = []
        args_path = os.path.join(case_dir, "args")
        if os.path.exists(args_path):
            args = [a for a in read(args_path).decode("latin-1").split("\n") if a != ""]
        args += list(extra_args)
        try:
            proc = subprocess.run([program] + args, cwd=work, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=60)
        except subprocess.TimeoutExpired:
            return ["timed out"]
        produced = {}
        changed_inputs = []
        for root, _, names in os.walk(work):
            for n in names:
                rel = os.path.relpath(os.path.join(root, n), work)
                data = read(os.path.join(root, n))
                if rel not in inputs:
                    produced[rel] = data
                elif data != read(os.path.join(case_dir, rel)):
                    produced[rel] = data
                    changed_inputs.append(rel)
        exp_dir = os.path.join(case_dir, "expected")
        if update:
            if os.path.isdir(exp_dir):
                shutil.rmtree(exp_dir)
            os.makedirs(exp_dir)
            with open(os.path.join(exp_dir, "console"), "wb") as f:
                f.write(proc.stdout)
            with open(os.path.join(exp_dir, "exit_code"), "w") as f:
                f.write("%d\n" % proc.returncode)
            if proc.stderr:
                with open(os.path.join(exp_dir, "stderr"), "wb") as f:
                    f.write(proc.stderr)
            for rel, data in produced.items():
                dst = os.path.join(exp_dir, rel)
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                with open(dst, "wb") as f:
                    f.write(data)
            return []
        problems = []
        stderr_path = os.path.join(exp_dir, "stderr")
        if os.path.exists(stderr_path):
            if proc.stderr != read(stderr_path):
                problems.append(show_diff("stderr", read(stderr_path), proc.stderr))
        elif proc.stderr:
            problems.append("standard error is not empty:\n" + proc.stderr.decode("latin-1"))
        want_code = int(read(os.path.join(exp_dir, "exit_code")).decode().strip())
        if proc.returncode != want_code:
            problems.append("exit code %d, expected %d" % (proc.returncode, want_code))
        want_console = read(os.path.join(exp_dir, "console"))
        if proc.stdout != want_console:
            problems.append(show_diff("console", want_console, proc.stdout))
        expected_files = {}
        for root, _, names in os.walk(exp_dir):
            for n in names:
                rel = os.path.relpath(os.path.join(root, n), exp_dir)
                if rel not in ("console", "exit_code", "stderr"):
                    expected_files[rel] = read(os.path.join(root, n))
        for rel, data in sorted(expected_files.items()):
            if rel in inputs and rel not in produced:
                # An input left as it was.
                path = os.path.join(work, rel)
                if not os.path.exists(path):
                    problems.append("missing output file " + rel)
                elif read(path) != data:
                    problems.append(show_diff(rel, data, read(path)))
            elif rel not in produced:
                problems.append("missing output file " + rel)
            elif produced[rel] != data:
                problems.append(show_diff(rel, data, produced[rel]))
        for rel in sorted(set(produced) - set(expected_files)):
            if rel in changed_inputs:
                problems.append("input file changed: " + rel)
            else:
                problems.append("unexpected output file " + rel)
        return problems
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    argv = sys.argv[1:]
    update = "--update" in argv
    extra = [a[len("--with-arg="):] for a in argv if a.startswith("--with-arg=")]
    argv = [a for a in argv if a != "--update" and not a.startswith("--with-arg=")]
    program, cases_root, only = os.path.abspath(argv[0]), argv[1], argv[2:]
    names = sorted(n for n in os.listdir(cases_root) if os.path.isdir(os.path.join(cases_root, n)))
    if only:
        names = [n for n in names if n in only]
    if extra:
        def stops_at_a_capacity(name):
            console = os.path.join(cases_root, name, "expected", "console")
            return os.path.exists(console) and b"capacity exceeded" in read(console)
        names = [n for n in names if not stops_at_a_capacity(n)]
    failed = 0
    for name in names:
        problems = run_case(program, os.path.join(cases_root, name), update, extra)
        if problems:
            failed += 1
            print("FAIL %s" % name)
            for p in problems:
                print("  " + p.replace("\n", "\n  "))
    print("%d cases, %d failed" % (len(names), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
