#!/usr/bin/env python3
"""Writes three literate programs that are small as files but large for one
code part: a block of 10,000 statements, an array constant of 5,000 reals and
a case statement of 2,000 labels. With the usual capacities both programs
stop at them; with --capacity=8 they go through. Each program prints one
line, named in the file next to it (NAME.expected).

    large_programs.py DIR [SCALE]
    large_programs.py --check DIR

SCALE (default 1) divides the sizes, for quick runs. With --check, the Qel
files that printor made of the programs in DIR must hold every statement,
item and label, in order, as a program small enough for the usual
capacities has them."""
import os
import sys


def block(n):
    body = "\n".join("  x%d := %d;" % (i % 50, i) for i in range(n))
    names = ", ".join("x%d" % i for i in range(50))
    source = ("@* A block of %d assignments.\n@p\nprogram block;\nvar @<Variables@>\n"
              "begin\n%s\n  writeln(x0, ' ', x49)\nend.\n\n"
              "@ The variables.\n@<Var...@>=\n%s: integer;\n") % (n, body, names)
    last = lambda k: max(i for i in range(n) if i % 50 == k)
    return source, "%d %d\n" % (last(0), last(49))


def array(n):
    items = ",\n".join("  %d.5" % (i % 100) for i in range(n))
    source = ("@* An array constant of %d reals.\n@p\nprogram table;\n"
              "const t: array[1..%d] of real = (\n%s);\n"
              "begin\n  writeln(t[1]:0:1, ' ', t[%d]:0:1)\nend.\n") % (n, n, items, n)
    return source, "0.5 %d.5\n" % ((n - 1) % 100)


def case(n):
    labels = "\n".join("    %d: y := %d;" % (i, 2 * i) for i in range(n))
    source = ("@* A case statement of %d labels.\n@p\nprogram cases;\nvar x, y: integer;\n"
              "begin\n  x := %d;\n  y := -1;\n  case x of\n%s\n  end;\n  writeln(y)\nend.\n") % (
                  n, n - 1, labels)
    return source, "%d\n" % (2 * (n - 1))


def qel_holds_everything(folder):
    """The layout of one statement, item or label does not depend on how
    many there are, so each one of them must stand in the document."""
    def read(name):
        with open(os.path.join(folder, name + ".QEL"), newline="") as f:
            return f.read()

    def in_order(text, pieces):
        pos = 0
        for piece in pieces:
            pos = text.find(piece, pos)
            if pos < 0:
                return piece
            pos += len(piece)
        return None

    missing = {
        "block": in_order(read("block"), ("$\\\\{x%d}\\K%d$;" % (i % 50, i) for i in range(10000))),
        "cases": in_order(read("cases"), ("\\4%d: \\37$\\|y\\K%d$;" % (i, 2 * i) for i in range(2000))),
    }
    # The list of numbers is broken into lines; without the breaks it is one.
    items = ",\\39".join("%d.5" % (i % 100) for i in range(5000))
    if "=(" + items + ")" not in read("array").replace("%\r\n", ""):
        missing["array"] = "the list of 5000 numbers"
    for name, piece in missing.items():
        if piece is not None:
            print("FAIL %s.QEL: %s is missing" % (name, piece))
    return all(piece is None for piece in missing.values())


def main():
    if sys.argv[1] == "--check":
        sys.exit(0 if qel_holds_everything(sys.argv[2]) else 1)
    folder = sys.argv[1]
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    os.makedirs(folder, exist_ok=True)
    for name, make, size in (("block", block, 10000), ("array", array, 5000),
                             ("cases", case, 2000)):
        source, expected = make(size // scale)
        with open(os.path.join(folder, name + ".lit"), "w", newline="\n") as f:
            f.write(source)
        with open(os.path.join(folder, name + ".expected"), "w", newline="\n") as f:
            f.write(expected)


if __name__ == "__main__":
    main()
