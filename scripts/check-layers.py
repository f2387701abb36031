#!/usr/bin/env python3
"""check-layers.py [SRC]: fails when a folder of SRC includes a higher floor.

The floors are the folders of src/ stacked bottom to top; a folder may include
its own headers and those of the floors below it. The order is read from the
`set(KORVA_FLOORS ...)` line of SRC/CMakeLists.txt, the one place it is written.
Each climbing include is reported as file:line: message; the exit status is 1
when there is any (2 when the floor list cannot be read)."""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/')
FLOORS = re.compile(r"set\s*\(\s*KORVA_FLOORS\s+([^)]*)\)")


def read_floors(src):
    path = os.path.join(src, "CMakeLists.txt")
    try:
        text = open(path, encoding="utf-8").read()
    except OSError as e:
        print(f"{path}: error: cannot read the floor order: {e.strerror}", file=sys.stderr)
        sys.exit(2)
    m = FLOORS.search(text)
    if not m or not m.group(1).split():
        print(f"{path}: error: no set(KORVA_FLOORS ...) list", file=sys.stderr)
        sys.exit(2)
    return m.group(1).split()


def climbing_includes(src, floors):
    level = {name: i for i, name in enumerate(floors)}
    for floor in floors:
        for root, dirs, files in os.walk(os.path.join(src, floor)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for n, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and level.get(m.group(1), -1) > level[floor]:
                            yield (f"{path}:{n}: error: {floor} includes {m.group(1)}, "
                                   f"a higher floor ({' -> '.join(floors)})")


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    floors = read_floors(src)
    problems = list(climbing_includes(src, floors))
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
