#!/usr/bin/env python3
"""Writes the LIT sources of the formatter's capacity cases into their case
folders under tests/cases/printor/ (capacity_*). Each source is built to
exhaust one table with an input that is otherwise ordinary. The expected
console and Qel file of each case are checked by hand, not generated here.

    printor_capacity_inputs.py [CASES_DIR]"""
import os
import sys

CR = "\n"


def names(n, width):
    """n distinct identifiers of the given width: a0000, a0001, ..."""
    return ["a%0*d" % (width - 1, i) for i in range(n)]


def lines_of(items, per_line):
    out = []
    for i in range(0, len(items), per_line):
        out.append(" ".join(items[i:i + per_line]))
    return out


def sources():
    s = {}
    # 4985 distinct identifiers: the name table holds 4984 entries, 36 of
    # them reserved words, so the 4949th new identifier does not fit.
    s["capacity_name"] = "@ @p" + CR + CR.join(lines_of(names(4985, 5), 40)) + CR
    # Identifiers of 200 characters: a bank holds 6400 characters, so the
    # bank of the 33rd identifier that lands in it overflows.
    long_names = [("b%04d" % i) + "x" * 195 for i in range(600)]
    s["capacity_byte_memory"] = "@ @p" + CR + CR.join(long_names) + CR
    # One-letter identifiers and semicolons: every token is one scrap and
    # one text, and the scanner needs room for four more texts.
    s["capacity_scrap_token_text"] = "@ @p" + CR + CR.join(["x;" * 50] * 40) + CR
    # 2990 one-letter identifiers scan within the tables; their reduction
    # then runs out of texts.
    s["capacity_token_text"] = "@ @p" + CR + CR.join(["x " * 50] * 59 + ["x " * 40]) + CR
    # Strings of blanks take two tokens a character.
    s["capacity_token"] = "@ @p" + CR + CR.join(["'" + " " * 240 + "'"] * 70) + CR
    # 400 identifiers side by side reduce to a text nested 400 deep.
    s["capacity_stack"] = "@ @p" + CR + CR.join(["x " * 50] * 8) + CR
    # The same with --capacity=2 (in the case's args): the stack holds them.
    s["capacity_stack_with_capacity_2"] = s["capacity_stack"]
    # Pascal text in a section name that does not fit after a long line.
    pascal = "|" + "+".join(["y" * 14] * 20) + "|"
    s["capacity_buffer"] = ("@ @p @<Name " + pascal[:120] + CR + pascal[120:] + "@>" + CR +
                              "@ " + "z" * 240 + CR)
    # Index entries whose sorting keeps more than 3001 groups waiting: at
    # every depth from 1 to 48 the names part into 68 groups (67 characters
    # that are neither blank, nor at sign, nor a capital, which would share
    # its group with the small letter, and the blank), and the one continued
    # with a blank is sorted first while the 67 others wait. A single
    # character is never recorded, so there are no entries of depth 0.
    chars = [chr(c) for c in range(33, 127) if chr(c) != "@" and not chr(c).isupper()]
    entries = []
    for depth in range(1, 49):
        for c in chars:
            entries.append("@^" + " " * depth + c + "@>")
    s["capacity_sorting"] = "@ Entries." + CR + CR.join(lines_of(entries, 4)) + CR
    # The text fills all but the room of a comment start; "procedure" makes
    # two texts, so the comment after it finds too few.
    s["capacity_token_text_scrap"] = None
    return s


def comment_start_source(n):
    return "@ @p" + CR + CR.join(lines_of(["x;"] * n, 50)) + CR + "x procedure {c}" + CR


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "cases", "printor")
    for name, text in sources().items():
        if text is None:
            # 1497 statements and an x leave the next text at 2996
            # before "procedure" and at 2998 after it.
            text = comment_start_source(1497)
        folder = os.path.join(root, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "prog.lit"), "w", newline="") as f:
            f.write(text)
        with open(os.path.join(folder, "args"), "w") as f:
            f.write("prog.lit\n")


if __name__ == "__main__":
    main()
