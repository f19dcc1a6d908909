#!/usr/bin/env python3
"""Writes large, realistic LIT sources for the benchmark.

    gen_lit.py commentary SIZE_MB OUT   mostly commentary, a few sections of code
    gen_lit.py code OUT                 mostly code: many sections and macros
    gen_lit.py capacity OUT             close to every capacity at once
"""
import random
import sys

WORDS = ("the of and to in is that for it as with on be by this are from or at which "
         "value table section index line file output program name text change macro "
         "string number pointer entry list buffer character position record procedure "
         "variable constant loop counter result state level stack token memory bank").split()


def sentence(rng):
    n = rng.randint(6, 14)
    words = [rng.choice(WORDS) for _ in range(n)]
    if rng.random() < 0.3:
        words[rng.randrange(n)] = "|" + rng.choice(WORDS) + "_" + rng.choice(WORDS) + "|"
    return " ".join(words).capitalize() + "."


def paragraph(rng, lines):
    out = []
    line = ""
    while len(out) < lines:
        s = sentence(rng)
        if len(line) + len(s) + 1 > 72:
            out.append(line)
            line = s
        else:
            line = (line + " " + s).strip()
    return "\n".join(out) + "\n"


def commentary(size_mb, out):
    rng = random.Random(1)
    target = int(size_mb * 1024 * 1024)
    parts = ["\\input litmac\n" + paragraph(rng, 20)]
    size = len(parts[0])
    k = 0
    parts.append("@* Introduction.\n" + paragraph(rng, 30) +
                 "@p program bench(output);\nbegin\n@<Body@>\nend.\n")
    while size < target:
        k += 1
        p = "@ " + paragraph(rng, 60)
        if k % 50 == 0:
            p += "@<Body@>+=\nwriteln(%d);\n" % k
        parts.append(p)
        size += len(p)
    with open(out, "w", newline="\r\n") as f:
        f.write("".join(parts))


def section_name(rng, i):
    # A phrase as a writer would choose it, made unique by a code of capitals
    # so that no name is a prefix of another.
    words = [rng.choice(WORDS) for _ in range(rng.randint(2, 5))]
    code = ""
    while True:
        code = chr(65 + i % 26) + code
        i //= 26
        if i == 0:
            break
    return (" ".join(words)).capitalize() + " " + code.rjust(3, "Q")


def code_source(out, sections, names, body_tokens, uses_per_section):
    rng = random.Random(2)
    part_names = [section_name(rng, i) for i in range(sections)]
    idents = ["v%d_%s" % (i, rng.choice(WORDS)) for i in range(names)]
    parts = ["Generated program.\n", "@* Main.\n@p program bench(output);\nvar\n"]
    parts.append("".join("  %s: integer;\n" % v for v in idents[:40]))
    parts.append("begin\n" + "".join("@<%s@>\n" % part_names[i] for i in range(1, sections // 4)) + "end.\n")
    for i in range(1, sections):
        kind = i % 4
        p = "@ " + sentence(rng) + "\n"
        if kind == 0:
            p += "@d mac%d(#)==(# + %d * %s)\n" % (i, i, rng.choice(idents))
            p += "@d num%d=%d+@'17-$1F\n" % (i, i % 1000)
        else:
            name = part_names[i // 4 if i // 4 > 0 else 1]
            body = []
            while len(body) < body_tokens:
                v = rng.choice(idents)
                w = rng.choice(idents)
                body.append("%s := %s + %d - %d; if %s > %d then %s := %s div 8;" %
                            (v, w, rng.randint(0, 999), rng.randint(0, 99), v, rng.randint(0, 99), w, v))
            for _ in range(uses_per_section):
                # Numeric macros must be defined before they are used.
                j = rng.randrange(0, i, 4) if i > 4 else 0
                if j > 0:
                    body.append("x := mac%d(%s) + num%d;" % (j, rng.choice(idents), j))
            p += "@<%s@>=\n" % name + "\n".join(body) + "\n"
        parts.append(p)
    with open(out, "w", newline="\r\n") as f:
        f.write("".join(parts))


def main():
    mode = sys.argv[1]
    if mode == "commentary":
        commentary(float(sys.argv[2]), sys.argv[3])
    elif mode == "code":
        code_source(sys.argv[2], sections=800, names=1500, body_tokens=6, uses_per_section=1)
    elif mode == "capacity":
        code_source(sys.argv[2], sections=1960, names=3000, body_tokens=3, uses_per_section=1)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
