#!/usr/bin/env python3
"""list-files.py FOLDER: writes FOLDER/files.txt, the list of the folder's
files (relative, one a line) that the page fetches for ?game=FOLDER. Run it
on a scenario folder (the one holding DATA1) before publishing it."""
import os
import sys

folder = sys.argv[1]
names = []
for top, dirs, files in os.walk(folder):
    dirs.sort()
    for name in sorted(files):
        path = os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/")
        if path != "files.txt":
            names.append(path)
with open(os.path.join(folder, "files.txt"), "w") as f:
    f.write("".join(n + "\n" for n in names))
print("%s: %d files listed" % (os.path.join(folder, "files.txt"), len(names)))
