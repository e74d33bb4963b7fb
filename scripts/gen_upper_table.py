#!/usr/bin/env python3
"""Writes util/UpperTable.inc: the upper-case mapping of every BMP code unit above
U+007F whose upper case is one BMP character, as runs {first, last, delta, stride}.

Usage: gen_upper_table.py [OUT]        (standard output without OUT)
       gen_upper_table.py --check FILE  exit 0 when FILE is what this writes, 1 when not,
                                        77 (skipped) when FILE names another Unicode version

The mapping is Python's str.upper() restricted to single-character results, which is
the simple mapping minus the letters whose full upper case is longer (U+1F80 stays
U+1F80). The Unicode version comes from the unicodedata module and is written into
the table's first line; Debian 12's Python 3.11 gives 14.0.0.
"""
import sys
import unicodedata


def upper_deltas():
    deltas = {}
    for c in range(0x80, 0x10000):
        if 0xD800 <= c <= 0xDFFF:
            continue
        up = chr(c).upper()
        if len(up) == 1 and ord(up) != c and ord(up) < 0x10000:
            deltas[c] = ord(up) - c
    return deltas


def runs(deltas):
    """Greedy runs: a pair of neighbours with one delta opens a stride-1 run, a pair two
    apart (the upper/lower alternation of Latin Extended and Cyrillic) a stride-2 run."""
    out = []
    codes = sorted(deltas)
    done = set()
    for c in codes:
        if c in done:
            continue
        d = deltas[c]
        stride = 1 if deltas.get(c + 1) == d else 2 if deltas.get(c + 2) == d and (c + 1) not in deltas else 1
        last = c
        while deltas.get(last + stride) == d and (stride == 1 or (last + 1) not in deltas):
            last += stride
        for x in range(c, last + 1, stride):
            done.add(x)
        out.append((c, last, d, stride))
    return out


def table():
    lines = ["// Made by scripts/gen_upper_table.py from Unicode %s (cmake target upper_table)." %
             unicodedata.unidata_version,
             "// Upper case of the BMP above U+007F: {first, last, delta, stride}."]
    for first, last, delta, stride in runs(upper_deltas()):
        lines.append("{0x%04X, 0x%04X, %d, %d}," % (first, last, delta, stride))
    return "\n".join(lines) + "\n"


def main(argv):
    text = table()
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="ascii") as f:
            have = f.read()
        if have == text:
            return 0
        if have.split("\n", 1)[0] != text.split("\n", 1)[0]:
            print("%s was made from another Unicode version than this Python's %s: not compared"
                  % (argv[2], unicodedata.unidata_version))
            return 77
        print("%s differs from what scripts/gen_upper_table.py writes: run the upper_table target"
              % argv[2])
        return 1
    if len(argv) > 1:
        with open(argv[1], "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
