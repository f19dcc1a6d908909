#!/usr/bin/env python3
"""Writes large, realistic LIT sources for the benchmark.

    gen_lit.py commentary SIZE_MB OUT   mostly commentary, a few sections of code
    gen_lit.py code OUT                 mostly code: many sections and macros
    gen_lit.py capacity OUT             close to every capacity at once
    gen_lit.py printor-capacity OUT     close to every capacity of PRINTOR at once
    gen_lit.py sorted-names [N] OUT     N section names (1938) entered in sorted order
    gen_lit.py shared-prefix [N] OUT    N section names (1938) sharing a long beginning
"""
import math
import random
import re
import sys
import textwrap

WORDS = ("the of and to in is that for it as with on be by this are from or at which "
         "value table section index line file output program name text change macro "
         "string number pointer entry list buffer character position record procedure "
         "variable constant loop counter result state level stack token memory bank").split()


def sentence(rng, fragments=0.3):
    """A sentence of commentary; with the given chance it holds a Pascal
    fragment between bars (an identifier of two words)."""
    n = rng.randint(6, 14)
    words = [rng.choice(WORDS) for _ in range(n)]
    if rng.random() < fragments:
        words[rng.randrange(n)] = "|" + rng.choice(WORDS) + "_" + rng.choice(WORDS) + "|"
    return " ".join(words).capitalize() + "."


def paragraph(rng, lines, fragments=0.3):
    out = []
    line = ""
    while len(out) < lines:
        s = sentence(rng, fragments)
        if len(line) + len(s) + 1 > 72:
            out.append(line)
            line = s
        else:
            line = (line + " " + s).strip()
    return "\n".join(out) + "\n"


def commentary(size_mb, out):
    """At most about 1850 sections whatever the size, below the formatter's 1999;
    few enough fragments that its cross references stay far below 32000."""
    rng = random.Random(1)
    target = int(size_mb * 1024 * 1024)
    lines = max(60, target // (1800 * 60))
    parts = ["\\input litmac\n" + paragraph(rng, 20)]
    size = len(parts[0])
    k = 0
    parts.append("@* Introduction.\n" + paragraph(rng, 30) +
                 "@p program bench(output);\nbegin\n@<Body@>\nend.\n")
    while size < target:
        k += 1
        p = "@ " + paragraph(rng, lines, fragments=0.05)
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


def pascal_statement(rng, idents, depth=0):
    """One statement over the given identifiers, in the forms the
    pretty-printer distinguishes."""
    v, w = rng.choice(idents), rng.choice(idents)
    kind = rng.randrange(8 if depth < 2 else 4)
    if kind == 0:
        return "%s := %s + %d" % (v, w, rng.randint(0, 999))
    if kind == 1:
        return "%s := (%s * %s) div 8" % (v, w, v)
    if kind == 2:
        return "write(%s, 'x=', %s)" % (v, w)
    if kind == 3:
        return "%s := not (%s in [1..9]) or (%s <= %s)" % (v, w, v, w)
    if kind == 4:
        return "if %s > %s then %s else %s" % (
            v, w, pascal_statement(rng, idents, depth + 1), pascal_statement(rng, idents, depth + 1))
    if kind == 5:
        return "while %s <> 0 do begin %s; %s end" % (
            v, pascal_statement(rng, idents, depth + 1), pascal_statement(rng, idents, depth + 1))
    if kind == 6:
        return "repeat %s until %s >= %d" % (pascal_statement(rng, idents, depth + 1), v, rng.randint(1, 9))
    return "for %s := 1 to %s do %s {step |%s|}" % (v, w, pascal_statement(rng, idents, depth + 1), v)


PASCAL_WORDS = set("and array begin case const div do downto else end file for function goto if in "
                   "label mod nil not of or packed procedure program record repeat set then to type "
                   "until var while with xclause".split())


def recorded_names(text):
    """The names of Pascal text that the formatter records for a section:
    identifiers of two characters or more that are not reserved words.
    Strings and the words of comments outside bars are left out."""
    text = re.sub(r"'[^']*'", "", text)
    text = re.sub(r"\{[^|}]*", "", text)
    return {w for w in re.findall(r"[A-Za-z][A-Za-z0-9_]*", text)
            if len(w) > 1 and w not in PASCAL_WORDS}


def printor_capacity(out, sections=1950, idents=4190, index_entries=500, section_names=220,
                     names_per_section=14, long_parts=3, long_statements=64, scrap_pairs=1490):
    """A source near PRINTOR's capacities: close to 2000 sections, close to
    the name table's 4984 entries (identifiers, index entries and section
    names), close to 32000 cross references, and a few sections whose one
    Pascal part comes close to the 3000 texts and scraps of a part. Prints
    its counts on the standard error."""
    rng = random.Random(3)
    ids = ["v%d%s" % (i, rng.choice(WORDS)) for i in range(idents)]
    entries = ["%s %s %d" % (rng.choice(WORDS), rng.choice(WORDS), i) for i in range(index_entries)]
    names = [section_name(rng, i) for i in range(section_names)]
    parts = ["Generated document for the formatter's capacities.\n"]
    # Section 1: the program, which uses every section name once.
    head = "program bench(input, output);\nvar " + ", ".join(ids[:8]) + ": integer;\n"
    p = "@* Main program. It declares |%s| and uses every part.\n@p " % ids[0] + head
    p += "begin\n" + "".join("@<%s@>;\n" % n for n in names) + "end.\n"
    parts.append(p)
    all_names = recorded_names(head)
    refs = len(all_names) + len(names)
    next_id = 8
    long_at = set(range(sections // (long_parts + 1), sections, sections // (long_parts + 1)))
    for k in range(2, sections + 1):
        star = "@* " if k % 100 == 0 else "@ "
        p = star + sentence(rng, fragments=0) + "\n"
        # Every identifier and index entry occurs somewhere; the rest of a
        # section's names are chosen at random.
        if k - 2 < index_entries:
            p += "See @%s%s@>.\n" % (rng.choice("^.:"), entries[k - 2])
            refs += 1
        used = []
        while len(used) < names_per_section:
            if next_id < idents:
                used.append(ids[next_id])
                next_id += 1
            else:
                v = rng.choice(ids)
                if v not in used:
                    used.append(v)
        p += "Here |%s| changes.\n" % used[0]
        if k % 7 == 0:
            p += "@d %s = %d\n" % (used[1], k)
        p += "@<%s@>%s\n" % (names[k % section_names], "=" if k <= section_names + 1 else "+=")
        refs += 1
        if k == max(long_at):
            # Pairs that no production joins: every scrap and its text stay
            # until the end of the part.
            text = " ".join("%s)" % used[j % len(used)] for j in range(scrap_pairs))
        else:
            # The long parts share one shape, so each comes as close to the
            # capacities as the others; their reductions take the texts.
            shape = random.Random(4) if k in long_at else rng
            body = [pascal_statement(shape, used) for _ in range(long_statements if k in long_at else 3)]
            missing = [v for v in used if v not in recorded_names("; ".join(body))]
            if missing:
                body.append("write(%s)" % ", ".join(missing))
            text = "; ".join(body) + ";"
        seen = recorded_names(text) | {used[0]}
        refs += len(seen)
        all_names |= seen
        p += "\n".join(textwrap.wrap(text, 72, break_long_words=False, break_on_hyphens=False)) + "\n"
        parts.append(p)
    with open(out, "w", newline="\r\n") as f:
        f.write("".join(parts))
    total = len(PASCAL_WORDS) + len(all_names) + index_entries + section_names
    sys.stderr.write("%d sections, %d names (%d identifiers, %d index entries, %d section names, "
                     "%d reserved words), %d cross references\n" %
                     (sections, total, len(all_names), index_entries, section_names, len(PASCAL_WORDS),
                      refs))


# A generated program, or a long hand-written one, names its parts in order.
DEFINED_PARTS = 1938


def many_names_source(out, count, name, order, abbreviation, fan_out=40):
    """Every section name up to DEFINED_PARTS is defined in a section of its
    own, every other one by its abbreviation, and used by the part of
    another, so that the names come in the given order: the program uses
    the first fan_out of them, the first one's part the next fan_out, and
    so on (so expansion stays shallow). The names beyond DEFINED_PARTS are
    more than the section and text capacities let a program define; they
    are used, still in order, by the parts of a spare section that nothing
    uses, sorting after all of them."""
    defined = min(count, DEFINED_PARTS)
    names = [name(i) for i in range(1, count + 1)]
    names[:defined] = [names[i] for i in order(defined)]
    rng = random.Random(5)

    def uses(k):
        return "".join("@<%s@>;\n" % n for n in names[k * fan_out:min((k + 1) * fan_out, defined)])

    parts = ["Generated program with %d section names.\n" % count,
             "@* Main.\n@p program bench(output);\nvar x, y: integer;\nbegin\n" + uses(0) + "end.\n"]
    for i in range(defined):
        shown = abbreviation(names[i]) if i % 2 else names[i]
        parts.append("@ " + sentence(rng, fragments=0) + "\n@<%s@>=\n" % shown + uses(i + 1) +
                     "x := y + %d; y := x div 2;\n" % i)
    spare = names[defined:]
    for k in range(0, len(spare), 100):
        parts.append("@ Spare parts.\n@<%s@>%s=\n" % (name(9999) + " spare", "+" if k else "") +
                     "".join("@<%s@>;\n" % n for n in spare[k:k + 100]))
    with open(out, "w", newline="\r\n") as f:
        f.write("".join(parts))


def sorted_names(out, count):
    # A name that ends in its number has no shorter abbreviation of its own:
    # it is abbreviated by itself with the three dots.
    many_names_source(out, count, lambda i: "Part %04d" % i, lambda n: range(n),
                      lambda s: s + "...")


# Long enough that every comparison runs through it, short enough that
# 1938 names stay within the formatter's byte memory.
SHARED = "Compute the next value of the table for "


def shared_prefix(out, count):
    # Entered in an order that is neither sorted nor reversed: a stride
    # through the names, so that the tree is bushy but every comparison
    # runs through the long shared beginning.
    def order(n):
        stride = 7
        while math.gcd(stride, n) != 1:
            stride += 2
        return [(k * stride) % n for k in range(n)]
    many_names_source(out, count, lambda i: SHARED + "%04d now" % i, order,
                      lambda s: s[:len(SHARED) + 4] + "...")


def main():
    mode = sys.argv[1]
    if mode == "commentary":
        commentary(float(sys.argv[2]), sys.argv[3])
    elif mode == "code":
        code_source(sys.argv[2], sections=800, names=1500, body_tokens=6, uses_per_section=1)
    elif mode == "capacity":
        code_source(sys.argv[2], sections=1960, names=3000, body_tokens=3, uses_per_section=1)
    elif mode == "printor-capacity":
        if len(sys.argv) > 4:
            printor_capacity(sys.argv[2], long_statements=int(sys.argv[3]), scrap_pairs=int(sys.argv[4]))
        else:
            printor_capacity(sys.argv[2])
    elif mode in ("sorted-names", "shared-prefix"):
        count = int(sys.argv[2]) if len(sys.argv) > 3 else DEFINED_PARTS
        (sorted_names if mode == "sorted-names" else shared_prefix)(sys.argv[-1], count)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
