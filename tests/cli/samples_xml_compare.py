#!/usr/bin/env python3
"""Each shared sample's CSV export against an independent reading of the same file.

The independent reading cuts the decoded text into units from "<tu" to "</tu>", parses each
with Python's XML parser (which keeps a line end inside a segment as one LF) and takes, per
language, the text of the last variant's first segment, trimmed as the viewer trims: a text
that starts or ends with a space loses every character up to U+0020 at both ends. Units the
parser cannot judge alone are left out: those with character references (the viewer shows
them as written), inline markup (shown as written), or that are not well-formed by themselves.

Usage: samples_xml_compare.py QUENLO_BINARY SAMPLES_DIR. Exits 77 (skipped) without the samples.
"""
import csv
import io
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
UNIT = re.compile(r"<tu[\s>].*?</tu>", re.S)


def decoded(raw):
    if raw.startswith(b"\xef\xbb\xbf"):
        return raw[3:].decode("utf-8", "replace")
    if raw.startswith(b"\xff\xfe"):
        return raw[2:].decode("utf-16-le", "replace")
    if raw.startswith(b"\xfe\xff"):
        return raw[2:].decode("utf-16-be", "replace")
    return raw.decode("utf-8", "replace")


def trimmed(text):
    if text and (text[0] == " " or text[-1] == " "):
        while text and text[0] <= " ":
            text = text[1:]
        while text and text[-1] <= " ":
            text = text[:-1]
    return text


def expected_units(text):
    """Per unit in file order: {LANG: text} for the segments this reading can judge, or None."""
    units = []
    for match in UNIT.finditer(text):
        chunk = match.group(0)
        if "&#" in chunk:
            units.append(None)
            continue
        try:
            tu = ET.fromstring(chunk)
        except ET.ParseError:
            units.append(None)
            continue
        cells = {}
        for tuv in tu.findall("tuv"):
            lang = tuv.get(XML_LANG) or tuv.get("lang")
            seg = tuv.find("seg")
            if lang is None or seg is None:
                continue
            code = "".join(c.upper() if "a" <= c <= "z" else c for c in lang)
            # The later variant of a language wins; one with markup is not judged here.
            cells[code] = None if len(seg) else trimmed(seg.text or "")
        units.append(cells)
    return units


def main():
    binary, samples = sys.argv[1], sys.argv[2]
    if not os.path.isdir(samples):
        print(f"shared samples not found at {samples}, skipped")
        return 77
    files = compared = skipped = 0
    failures = []
    for root, _, names in os.walk(samples):
        for name in sorted(names):
            if not name.lower().endswith(".tmx"):
                continue
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                units = expected_units(decoded(f.read()))
            out = subprocess.run([binary, "--export", "csv", path], capture_output=True)
            rows = list(csv.reader(io.StringIO(out.stdout.decode("utf-8").lstrip("\ufeff"), newline="")))
            files += 1
            header, rows = rows[0], rows[1:]
            if len(rows) != len(units):
                failures.append(f"{name}: {len(rows)} rows exported, {len(units)} units read here")
                continue
            for number, (row, cells) in enumerate(zip(rows, units), 1):
                if cells is None:
                    skipped += 1
                    continue
                for code, want in cells.items():
                    if want is None or code not in header:
                        continue
                    got = row[header.index(code)]
                    compared += 1
                    if got != want:
                        failures.append(f"{name} unit {number} {code}: exported {got!r}, expected {want!r}")
    print(f"{files} files, {compared} segments compared, {skipped} units left to the viewer's own tests")
    for f in failures[:40]:
        print("MISMATCH", f)
    return 1 if failures or files == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
