#!/usr/bin/env python3
"""Runs the command-line cases of one group of cli_cases.py against kelp.

usage: run_cli.py KELP GROUP

Each case runs in a fresh directory holding its input files; the exit status,
standard error, standard output and the files left behind are compared with
the table.  Every failing case is reported, then the exit status is 1.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_cases import GROUPS, Link  # noqa: E402


def write_inputs(root, files):
    for path, content in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if isinstance(content, Link):
            os.symlink(str(content), full)
            continue
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(full, mode) as f:
            f.write(content)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_files(root, case, problems):
    for path, expected in case.get("created", {}).items():
        full = os.path.join(root, path)
        if not os.path.exists(full):
            problems.append(f"file {path} was not written")
            continue
        if expected is None:
            continue
        actual = read(full)
        want = expected if isinstance(expected, bytes) else expected.encode()
        if actual != want:
            problems.append(f"file {path}: expected {want!r}, got {actual!r}")
    for path in case.get("absent", []):
        if os.path.exists(os.path.join(root, path)):
            problems.append(f"file {path} should not exist")


def compare_text(what, actual, case, problems):
    if what in case and actual != case[what]:
        problems.append(f"{what}: expected {case[what]!r}, got {actual!r}")
    pattern = case.get(what + "_re")
    if pattern is not None and not re.search(pattern, actual):
        problems.append(f"{what}: {actual!r} does not match {pattern!r}")


def run_case(kelp, case):
    with tempfile.TemporaryDirectory() as root:
        write_inputs(root, case.get("files", {}))
        result = subprocess.run([kelp] + case["args"], cwd=root, capture_output=True,
                                timeout=300, stdin=subprocess.DEVNULL)
        stderr = result.stderr.decode(errors="replace")
        stdout = result.stdout.decode(errors="replace")
        problems = []
        if result.returncode != case.get("rc", 0):
            problems.append(f"exit status {result.returncode}, expected {case.get('rc', 0)}")
        compare_text("stderr", stderr, case, problems)
        compare_text("stdout", stdout, case, problems)
        check_files(root, case, problems)
        return problems, stderr


def main():
    kelp, group = os.path.abspath(sys.argv[1]), sys.argv[2]
    failed = 0
    for case in GROUPS[group]:
        problems, stderr = run_case(kelp, case)
        if problems:
            failed += 1
            print(f"FAIL {case['name']}: kelp {' '.join(case['args'])}")
            for p in problems:
                print(f"    {p}")
            print("    stderr was:\n" + "".join("      " + l + "\n" for l in stderr.splitlines()))
    print(f"{group}: {len(GROUPS[group]) - failed} of {len(GROUPS[group])} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
