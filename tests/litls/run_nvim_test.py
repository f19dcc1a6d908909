#!/usr/bin/env python3
"""Neovim's client against litls on the primes example with a deliberate
error: a closing parenthesis too many in the section that clears the sieve.

    run_nvim_test.py LITLS EXAMPLES_DIR WORK_DIR

Exits 77 (skipped) when nvim is not installed. The expected answers are
worked out from the example's text here, not taken from a run.
"""
import json
import os
import re
import shutil
import subprocess
import sys


def fail(msg, answers=None):
    print("FAIL:", msg)
    if answers is not None:
        print(json.dumps(answers, indent=1)[:6000])
    sys.exit(1)


def main():
    litls, examples, work = sys.argv[1:4]
    nvim = shutil.which("nvim")
    if not nvim:
        print("nvim not found: skipped")
        return 77
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for f in ("primes.lit", "bitset.chi"):
        shutil.copy(os.path.join(examples, "primes", f), work)
    master = os.path.join(work, "primes.lit")
    text = open(master).read()
    good = "for i:=0 to last_byte do sieve[i]:=0;"
    assert good in text
    text = text.replace(good, "for i:=0 to last_byte do sieve[i]:=0);")
    open(master, "w").write(text)
    lines = text.split("\n")
    chi = open(os.path.join(work, "bitset.chi")).read().split("\n")

    answers_file = os.path.join(work, "answers.json")
    env = dict(os.environ, LITLS=os.path.abspath(litls), LIT_SOURCE=master, ANSWERS=answers_file)
    subprocess.run([nvim, "--headless", "-u", "NONE", "-i", "NONE", "-n",
                    "-c", "luafile " + os.path.join(here, "nvim_client.lua")],
                   env=env, cwd=work, timeout=120, stdin=subprocess.DEVNULL)
    if not os.path.exists(answers_file):
        fail("Neovim wrote no answers")
    a = json.load(open(answers_file))

    def line_of(s, in_lines=lines):
        return next(i for i, l in enumerate(in_lines) if s in l)

    def uri(name):
        return "file://" + os.path.join(work, name)

    # The error: EMITTOR splits the line just after the ")".
    bad = line_of("sieve[i]:=0);")
    col = lines[bad].index("0);") + 2
    extra = [d for d in a["diagnostics"] if d["message"] == "! Extra )"]
    if len(extra) != 1:
        fail("one \"! Extra )\" expected", a)
    if extra[0]["range"]["start"] != {"line": bad, "character": col} or extra[0]["severity"] != 1:
        fail("\"! Extra )\" at line %d, column %d expected" % (bad, col), a)
    if len(a["diagnostics"]) != 1:
        fail("no other diagnostic expected", a)

    # Section names: the abbreviation that defines it, every use.
    clear_def = line_of("@<Clear...@>=")
    if [(d["uri"], d["range"]["start"]["line"]) for d in a["definition_section"]] != \
            [(uri("primes.lit"), clear_def)]:
        fail("definition of <Clear the sieve>", a)
    uses = [i for i, l in enumerate(lines) if "@<Global" in l]
    got = sorted(d["range"]["start"]["line"] for d in a["references_section"])
    if got != uses or any(d["uri"] != uri("primes.lit") for d in a["references_section"]):
        fail("references of <Global variables>: lines %s" % uses, a)

    # Macros: max_n = @'144 is 100; mark is defined in the include file.
    hover = a["hover_macro"]["contents"]["value"]
    if "@d max_n = @'144" not in hover or "value 100\n" not in hover:
        fail("hover of max_n", a)
    if [d["range"]["start"]["line"] for d in a["definition_macro"]] != [line_of("@d max_n=")]:
        fail("definition of max_n", a)
    mark = a["definition_parametric"]
    if len(mark) != 1 or mark[0]["uri"] != uri("bitset.chi") or \
            mark[0]["range"]["start"]["line"] != line_of("@d mark(#)", chi):
        fail("definition of mark", a)
    if a["definition_include"] != [{"uri": uri("bitset.chi"), "range": {
            "start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 0}}}]:
        fail("definition of the include line", a)

    # The section that clears the sieve: its number counts the sections of
    # the master before it and those of the include file.
    def starts(ls):
        return [i for i, l in enumerate(ls) if re.match(r"@([ \t*]|$)", l)]
    number = len([i for i in starts(lines) if i < clear_def]) + len(starts(chi))
    hover = a["hover_section"]["contents"]["value"]
    if "**%d** `<Clear the sieve>`" % number not in hover or \
            "for i:=0 to last_byte do sieve[i]:=0);" not in hover:
        fail("hover of <Clear...>: section %d" % number, a)

    # Symbols: the starred sections of the master with theirs below them.
    names = [s["name"] for s in a["symbols"]]
    if not names or names[0] != "1 The sieve" or a["symbols"][0]["kind"] != 3:
        fail("symbols", a)
    children = [c["name"] for c in a["symbols"][0]["children"]]
    if "2 <Global variables>" not in children:
        fail("section 2, which defines <Global variables>, under the first title", a)

    # Every section name written in full, once; not the one being typed.
    full = {n for n in re.findall(r"@<(.*?)@>", text + "\n".join(chi)) if not n.endswith("...")}
    labels = [i["label"] for i in a["completion"]["items"]]
    if sorted(labels) != sorted(full):
        fail("completion after @<: %s" % sorted(full), a)
    if a["exit_code"] != 0:
        fail("the server's exit code after shutdown and exit", a)
    print("litls answered Neovim's client as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
