#!/usr/bin/env python3
"""Compiles one case with -quiet -noasm -ic1 -ic2 (and the options in
NAME.args, when present) in a scratch directory and compares the dumps, the
messages (NAME.err) and the traces on standard output (NAME.out) with the
expected files next to the case; a missing .err or .out file expects
nothing.  --update rewrites the expected files."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ADDRESS = re.compile(r"0x[0-9a-fA-F]{6,}")
NIL = re.compile(r"\(nil\)")


def normalised(text):
    return NIL.sub("(?)", ADDRESS.sub("?", text))


def main():
    args = [a for a in sys.argv[1:] if a != "--update"]
    update = "--update" in sys.argv
    compiler, case = (os.path.abspath(a) for a in args)
    base = os.path.splitext(case)[0]
    name = os.path.basename(base)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, name + ".c")
        shutil.copy(case, source)
        extra = open(base + ".args").read().split() if os.path.exists(base + ".args") else []
        run = subprocess.run([compiler, "-quiet", "-noasm", "-ic1", "-ic2"] + extra + [name + ".c"], cwd=work,
                             capture_output=True, text=True, timeout=120)
        produced = {"err": run.stderr, "out": run.stdout}
        for ext in ("ic1", "ic2"):
            path = os.path.join(work, name + "." + ext)
            produced[ext] = open(path).read() if os.path.exists(path) else ""
    failed = False
    for ext, text in produced.items():
        expected_path = base + "." + ext
        text = normalised(text)
        if update:
            if ext not in ("err", "out") or text:
                open(expected_path, "w").write(text)
            continue
        if ext in ("err", "out") and not os.path.exists(expected_path):
            expected = ""
        else:
            expected = open(expected_path).read()
        if text != expected:
            failed = True
            sys.stdout.write("--- %s differs\n--- expected\n%s--- got\n%s" % (ext, expected, text))
    if run.returncode not in (0, 1):
        failed = True
        print("exit status %d" % run.returncode)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
