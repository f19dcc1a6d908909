#!/usr/bin/env python3
"""The proof of litimport on real programs: each Pascal program is compiled
with fpc as it stands, brought into a LIT source with litimport, extracted
again with emittor, and the Pascal file (under the original's file name,
in a folder whose path has the same length) compiled with the same options;
the two stripped executables must be the same bytes (for a unit, its two
object files).

    litimport_round_trip.py --litimport L --emittor E [--printor P [--lithtml H]] [--fpc-options OPTS]
                            [--jobs N] [--report FILE] [--keep DIR] PATH...

A PATH is a Pascal file or a folder searched for *.pas and *.pp files. A file
counts as a standalone program when fpc compiles it alone in an empty folder
into an executable or a unit (with --folder: beside the other files of its
folder); files that do not (units, programs that need files
beside them, programs fpc rejects) are counted and passed over. With
--printor each LIT source is also formatted and must end without an error
(exit code 0); with --lithtml its page is made too and must be written
without a message. The exit code is 0 when every compiled program gives an identical
executable or is refused by litimport with a reason, 1 otherwise.

Not run by CI on the whole corpus (it takes minutes); CTest runs it on the
few programs in tests/litimport_programs when fpc is present."""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile


def run(cmd, cwd, timeout=120):
    try:
        p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")
    except subprocess.TimeoutExpired:
        return -1, "", "timed out"


def compile_in(folder, name, options):
    """The stripped executable, or for a unit its object file (the unit's
    .ppu holds the source file's time), and the compiler's last words."""
    code, out, err = run(["fpc"] + options + [name], folder)
    stem = os.path.join(folder, os.path.splitext(name)[0])
    if code == 0 and not os.path.isfile(stem) and os.path.isfile(stem + ".ppu"):
        stem += ".o"
    if code != 0 or not os.path.isfile(stem):
        reasons = [l for l in (out + err).splitlines() if "Fatal:" in l or "Error:" in l]
        if code == 0:
            reasons = ["neither an executable nor a unit"]
        return None, reasons[0] if reasons else out + err
    with open(stem, "rb") as f:
        return f.read(), out


def last_line(text):
    lines = [l for l in text.strip().splitlines() if l.strip()]
    return lines[-1] if lines else ""


def try_one(path, args, work_root):
    name = os.path.basename(path)
    work = tempfile.mkdtemp(prefix="rt", dir=work_root)
    try:
        # Two folders with paths of the same length, one for each compile.
        orig, extr, lit = (os.path.join(work, d) for d in ("o", "e", "l"))
        for d in (orig, extr, lit):
            os.mkdir(d)
        if args.folder:
            # The files beside the program (its units, its include files),
            # in both folders.
            src = os.path.dirname(path)
            for n in os.listdir(src):
                f = os.path.join(src, n)
                if os.path.isfile(f) and n != name:
                    shutil.copy(f, os.path.join(orig, n))
                    shutil.copy(f, os.path.join(extr, n))
        shutil.copy(path, os.path.join(orig, name))
        exe1, log = compile_in(orig, name, args.fpc_options)
        if exe1 is None:
            return ("not compiled", path, last_line(log))
        shutil.copy(path, os.path.join(lit, name))
        code, out, err = run([args.litimport, name, "prog"], lit)
        if code == 1:
            return ("refused", path, err.strip().splitlines()[0] if err.strip() else "")
        if code != 0:
            return ("litimport failed", path, "exit %d: %s" % (code, (err or out).strip()[:300]))
        code, out, err = run([args.emittor, "prog.lit"], lit)
        if code != 0 or "(No errors were found.)" not in out:
            return ("emittor failed", path, last_line(out))
        shutil.copy(os.path.join(lit, "prog.PAS"), os.path.join(extr, name))
        printed = ""
        if args.printor:
            pcode, pout, _ = run([args.printor, "prog.lit"], lit)
            if pcode != 0 or "fatal error" in pout:
                return ("printor failed", path, last_line(pout))
            if "Pardon me" in pout or "Did you see" in pout:
                printed = " (printor: %s)" % [l for l in pout.splitlines() if l.startswith("!")][:1]
            if args.lithtml:
                hcode, hout, herr = run([args.lithtml, "prog.QEL"], lit)
                if hcode != 0:
                    return ("lithtml failed", path, "exit %d: %s" % (hcode, last_line(herr or hout)))
        exe2, log = compile_in(extr, name, args.fpc_options)
        if exe2 is None:
            return ("extracted not compiled", path, last_line(log))
        if exe1 != exe2:
            if args.keep:
                keep = os.path.join(args.keep, name)
                shutil.rmtree(keep, ignore_errors=True)
                shutil.copytree(work, keep)
            return ("different", path, "executables differ" + printed)
        return ("identical", path, printed.strip())
    finally:
        shutil.rmtree(work, ignore_errors=True)


def collect(paths):
    files = []
    for p in paths:
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                for n in names:
                    if n.lower().endswith((".pas", ".pp")):
                        files.append(os.path.join(root, n))
        else:
            files.append(p)
    return sorted(files)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--litimport", required=True)
    ap.add_argument("--emittor", required=True)
    ap.add_argument("--printor")
    ap.add_argument("--lithtml", help="with --printor: make the page of each document too")
    ap.add_argument("--fpc-options", default="-Mtp -Xs")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--report")
    ap.add_argument("--keep")
    ap.add_argument("--folder", action="store_true",
                    help="compile each program with the other files of its folder beside it")
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args()
    args.litimport = os.path.abspath(args.litimport)
    args.emittor = os.path.abspath(args.emittor)
    if args.printor:
        args.printor = os.path.abspath(args.printor)
    if args.lithtml:
        args.lithtml = os.path.abspath(args.lithtml)
    args.fpc_options = args.fpc_options.split()
    if shutil.which("fpc") is None:
        print("fpc not found")
        return 1
    files = collect(args.paths)
    work_root = tempfile.mkdtemp(prefix="litimport_rt_")
    results = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda f: try_one(f, args, work_root), files))
    finally:
        shutil.rmtree(work_root, ignore_errors=True)
    counts = {}
    for kind, _, _ in results:
        counts[kind] = counts.get(kind, 0) + 1
    compiled = len(results) - counts.get("not compiled", 0)
    lines = ["programs tried: %d" % len(results), "compiled originals: %d" % compiled]
    for kind in ("identical", "refused", "different", "extracted not compiled", "emittor failed",
                 "printor failed", "lithtml failed", "litimport failed"):
        lines.append("%s: %d" % (kind, counts.get(kind, 0)))
    lines.append("")
    for kind, path, detail in results:
        if kind != "identical":
            lines.append("%s: %s: %s" % (kind, path, detail))
    report = "\n".join(lines) + "\n"
    if args.report:
        with open(args.report, "w") as f:
            f.write(report)
    sys.stdout.write(report)
    bad = compiled - counts.get("identical", 0) - counts.get("refused", 0)
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
