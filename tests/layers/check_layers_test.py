#!/usr/bin/env python3
"""check_layers_test.py CHECK_LAYERS: the layer check passes a tree whose
folders include only their own and lower floors, and fails one that climbs,
naming the file and line."""
import os
import subprocess
import sys
import tempfile


def run(check, files):
    with tempfile.TemporaryDirectory() as src:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as f:
                f.write(text)
        r = subprocess.run([sys.executable, check, src], capture_output=True, text=True)
        return r.returncode, r.stderr.replace(src + os.sep, "")


def main():
    check = sys.argv[1]
    tree = {
        "CMakeLists.txt": "set(KORVA_FLOORS low mid high)\n",
        "low/A.h": '#pragma once\n#include "low/B.h"\n',
        "mid/C.cpp": '#include "low/A.h"\n#include <vector>\n',
        "high/D.h": '#include "mid/C.h"\n#include "other/E.h"\n',
    }
    code, err = run(check, tree)
    assert code == 0 and err == "", (code, err)
    tree["mid/sub/F.cpp"] = '#include "mid/C.h"\n  #  include "high/D.h"\n'
    code, err = run(check, tree)
    assert code == 1 and err.startswith("mid/sub/F.cpp:2: error: mid includes high"), (code, err)
    assert err.count("\n") == 1, err
    code, err = run(check, {"CMakeLists.txt": "project(x)\n"})
    assert code == 2 and "KORVA_FLOORS" in err, (code, err)
    print("check-layers: passes a lower include, fails a climbing one at its line")


if __name__ == "__main__":
    main()
