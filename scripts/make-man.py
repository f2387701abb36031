#!/usr/bin/env python3
"""Writes a man page from a program's --help text, so the two never drift.

usage: make-man.py PROGRAM NAME SECTION SUMMARY OUT
Runs `PROGRAM --help`; its usage line and the indented lines after it are the
synopsis, the rest is the description, kept as the program prints it.
"""
import subprocess
import sys


def roff(line):
    line = line.replace("\\", "\\e").replace("-", "\\-")
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    program, name, section, summary, out = sys.argv[1:]
    text = subprocess.run([program, "--help"], capture_output=True, text=True).stdout
    lines = text.rstrip("\n").split("\n")
    if not lines or not lines[0].startswith("usage:"):
        sys.exit(f"make-man.py: {program} --help printed no usage line")
    # The usage line and its indented continuations; the text after them
    # (past a blank line, if any) describes the program.
    end = 1
    while end < len(lines) and lines[end][:1].isspace():
        end += 1
    indent = len("usage: ")
    synopsis = [lines[0][indent:]] + [line[indent:] if line[:indent].isspace() else line.lstrip()
                                      for line in lines[1:end]]
    description = lines[end:]
    while description and not description[0]:
        description = description[1:]
    page = [
        f'.TH {name.upper()} {section} "" "Korva" "Korva"',
        ".SH NAME",
        f"{name} \\- {summary}",
        ".SH SYNOPSIS",
        ".nf",
        *[roff(line) for line in synopsis],
        ".fi",
        ".SH DESCRIPTION",
        ".nf",
        *[roff(line) if line else "" for line in description],
        ".fi",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page))


if __name__ == "__main__":
    main()
