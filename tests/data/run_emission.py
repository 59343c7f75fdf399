#!/usr/bin/env python3
"""Runs one group of emission_cases.py: run_emission.py --bindir DIR GROUP.

Every case is compiled by kelp; the output must be the expected data followed
by the zero-page declarations, and (unless the case says otherwise) kas must
assemble it next to a stub entry point. Exits 1 after listing the failures."""

import argparse
import os
import subprocess
import sys
import tempfile

from emission_cases import GROUPS

ZERO_PAGE = "".join(f"\tzpage\tr{k}\n" for k in range(32)) + "".join(f"\tzpage\tbtmp{k}\n" for k in range(4))
ENTRY_STUB = "\tsection\ttext\n\tglobal\t__start\n__start:\n\tstp\n"


def run_case(bindir, workdir, c):
    source = os.path.join(workdir, "t.c")
    output = os.path.join(workdir, "t.asm")
    with open(source, "w") as f:
        f.write(c["source"])
    if os.path.exists(output):
        os.remove(output)
    ran = subprocess.run([os.path.join(bindir, "kelp"), "-quiet", *c["opts"], source, "-o=" + output],
                         capture_output=True, text=True, cwd=workdir)
    problems = []
    if ran.returncode != 0:
        problems.append(f"exit status {ran.returncode}")
    if ran.stderr != c.get("stderr", ""):
        problems.append(f"standard error {ran.stderr!r}")
    text = open(output).read() if os.path.exists(output) else ""
    if not text.endswith(ZERO_PAGE):
        problems.append("the zero-page declarations do not end the output")
    data = text[: len(text) - len(ZERO_PAGE)] if text.endswith(ZERO_PAGE) else text
    if data != c["data"]:
        problems.append(f"data\n{data}expected\n{c['data']}")
    if c.get("assemble", True) and not problems:
        stub = os.path.join(workdir, "stub.asm")
        with open(stub, "w") as f:
            f.write(ENTRY_STUB)
        kas = subprocess.run([os.path.join(bindir, "kas"), "-o", os.path.join(workdir, "t.img"), output, stub],
                             capture_output=True, text=True)
        if kas.returncode != 0:
            problems.append("kas rejects the output:\n" + kas.stderr)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    parser.add_argument("group", choices=sorted(GROUPS))
    args = parser.parse_args()
    failed = 0
    with tempfile.TemporaryDirectory(prefix="kelp-data-") as workdir:
        for c in GROUPS[args.group]:
            problems = run_case(args.bindir, workdir, c)
            if problems:
                failed += 1
                sys.stderr.write(f"FAIL {c['name']}:\n" + "\n".join(problems) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
