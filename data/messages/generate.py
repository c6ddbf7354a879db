#!/usr/bin/env python3
"""Writes TavixIta.msg and TavixEng.msg from messages.tsv.

The two message files also hold blocks that other parts of the project
fill (the catalogue names and the engine texts). Those blocks are copied
from the current files unchanged, markers included.

Usage: python3 generate.py   (run from any folder)
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
BLOCKS = [
    ("; --- catalogue names ---", "; --- end catalogue names ---"),
    ("; --- engine texts ---", "; --- end engine texts ---"),
]
FILES = [
    ("TavixIta.msg", 2, "; Tavix - testi in italiano",
     "; Formato: numero nelle prime cinque colonne, testo dalla sesta."),
    ("TavixEng.msg", 3, "; Tavix - English texts",
     "; Format: number in the first five columns, text from the sixth."),
]
MAX_NUMBER = 32767


def read_table():
    rows = []
    seen = set()
    for lineno, line in enumerate((HERE / "messages.tsv").read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        cols = line.split("\t")
        if len(cols) != 4:
            sys.exit(f"messages.tsv:{lineno}: expected 4 tab-separated columns")
        number = int(cols[0])
        if not 0 < number <= MAX_NUMBER:
            sys.exit(f"messages.tsv:{lineno}: number {number} out of range")
        if number in seen:
            sys.exit(f"messages.tsv:{lineno}: number {number} given twice")
        if not cols[2] or not cols[3]:
            sys.exit(f"messages.tsv:{lineno}: empty text")
        seen.add(number)
        rows.append((number, cols))
    return sorted(rows)


def existing_blocks(path):
    """The delimited blocks of the current file, verbatim; empty ones when missing."""
    lines = path.read_text(encoding="utf-8").splitlines() if path.exists() else []
    out = []
    for start, end in BLOCKS:
        try:
            a = lines.index(start)
            b = lines.index(end, a)
            out.append(lines[a:b + 1])
        except ValueError:
            out.append([start, end])
    return out


def main():
    rows = read_table()
    for name, column, title, fmt in FILES:
        path = HERE / name
        blocks = existing_blocks(path)
        out = [title, fmt, "; Generated from messages.tsv by generate.py: edit the table, not this part.", ""]
        out += [f"{number:05d}{cols[column]}" for number, cols in rows]
        for block in blocks:
            out.append("")
            out += block
        path.write_text("\n".join(out) + "\n", encoding="utf-8")
        print(f"{name}: {len(rows)} messages")


if __name__ == "__main__":
    main()
