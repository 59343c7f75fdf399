#!/usr/bin/env python3
"""Checks the pending whole programs on the host before the 65816 code generator can run them:
check_host.py [--cc gcc] [--bindir DIR] [PROGRAM.c ...]   (default: every .c file here)

Each program is compiled with the host compiler as C99 with every warning turned into a
failure, once without optimization and once with -O2, both under the undefined-behaviour
and address sanitizers, and run with its NAME.args and NAME.stdin. Its standard output must
equal NAME.expected and its exit status NAME.status (default 0).

Output lines that start with "T:" describe the 65816 target itself (type sizes, 16-bit int
promotion); the programs print them only under #ifdef __65816__, so they are dropped from
both the host output and the expected text before comparing. NAME.opts holds kd options and
is ignored by the host compiler; with --bindir (the directory of kd) every program is
also compiled to assembly by kd -S with its NAME.opts and must give no diagnostic.

Besides, a program may include only the freestanding headers that the target offers and
may call no library function other than putchar. Programs that include other headers
(tests of the hosted C library) are listed as skipped."""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

ALLOWED_HEADERS = {"stddef.h", "stdarg.h", "stdint.h", "limits.h", "stdbool.h"}
# Calls the host compiler or its sanitizers insert by themselves.
HOST_SYMBOLS = re.compile(r"^(putchar|memcpy|memset|memmove|__stack_chk_fail)$")
WARNINGS = ["-std=c99", "-Wall", "-Wextra", "-Werror"]
SANITIZE = ["-fsanitize=undefined,address", "-fno-sanitize-recover=all"]


def sidecar(program, extension, binary=False):
    path = os.path.splitext(program)[0] + extension
    if not os.path.exists(path):
        return None
    with open(path, "rb" if binary else "r") as f:
        return f.read()


def host_lines(data):
    return [line for line in data.split(b"\n") if not line.startswith(b"T:")]


def check_headers(program, seen=None):
    """Problems with the system headers of the program and of the files it includes with
    quotes (variants that include another program)."""
    seen = seen if seen is not None else set()
    if program in seen or not os.path.exists(program):
        return []
    seen.add(program)
    problems = []
    with open(program) as f:
        for number, line in enumerate(f, 1):
            system = re.match(r"\s*#\s*include\s*<([^>]+)>", line)
            local = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
            if system and system.group(1) not in ALLOWED_HEADERS:
                name = os.path.basename(program)
                problems.append(f"{name} line {number}: <{system.group(1)}> is not a target header")
            elif local:
                problems += check_headers(os.path.join(os.path.dirname(program), local.group(1)), seen)
    return problems


def check_library_calls(cc, program, workdir):
    obj = os.path.join(workdir, "program.o")
    built = subprocess.run([cc, *WARNINGS, "-c", "-o", obj, program], capture_output=True)
    if built.returncode != 0:
        return ["compile failed:\n" + built.stderr.decode(errors="replace")]
    symbols = subprocess.run(["nm", "-u", obj], capture_output=True, text=True).stdout.split()
    return [f"calls library function {name}" for name in symbols
            if name not in ("U",) and not HOST_SYMBOLS.match(name)]


def run_variant(cc, program, workdir, optimization):
    exe = os.path.join(workdir, "program" + optimization)
    built = subprocess.run([cc, *WARNINGS, *SANITIZE, optimization, "-o", exe, program],
                           capture_output=True)
    if built.returncode != 0 or built.stderr:
        return [f"{optimization}: compile failed or warned:\n" + built.stderr.decode(errors="replace")]
    run_args = (sidecar(program, ".args") or "").split("\n")
    if run_args and run_args[-1] == "":
        run_args.pop()
    stdin = sidecar(program, ".stdin", binary=True) or b""
    try:
        ran = subprocess.run([exe, *run_args], input=stdin, capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return [f"{optimization}: timed out"]
    expected_out = sidecar(program, ".expected", binary=True) or b""
    expected_status = int((sidecar(program, ".status") or "0").strip())
    problems = []
    if host_lines(ran.stdout) != host_lines(expected_out):
        problems.append(f"{optimization}: standard output differs:\n" + diff_text(
            host_lines(expected_out), host_lines(ran.stdout)))
    if ran.returncode != expected_status:
        problems.append(f"{optimization}: exit status {ran.returncode}, expected {expected_status}")
    if ran.stderr:
        problems.append(f"{optimization}: standard error:\n" + ran.stderr.decode(errors="replace"))
    return problems


def diff_text(expected, actual):
    lines = []
    for index in range(max(len(expected), len(actual))):
        want = expected[index] if index < len(expected) else b"<none>"
        got = actual[index] if index < len(actual) else b"<none>"
        if want != got:
            lines.append(f"  line {index + 1}: expected {want!r}, got {got!r}")
    return "\n".join(lines[:10])


def uses_hosted_headers(program):
    return bool(check_headers(program))


def check_front_end(bindir, program, workdir):
    options = (sidecar(program, ".opts") or "").split()
    assembly = os.path.join(workdir, "program.asm")
    built = subprocess.run([os.path.join(bindir, "kd"), "-quiet", "-S", *options, "-o", assembly, program],
                           capture_output=True)
    if built.returncode != 0 or built.stdout or built.stderr:
        return ["kd -S failed or gave diagnostics:\n" + (built.stdout + built.stderr).decode(errors="replace")]
    return []


def check(cc, bindir, program):
    with tempfile.TemporaryDirectory(prefix="kelp-host-") as workdir:
        problems = check_headers(program) + check_library_calls(cc, program, workdir)
        if not problems:
            for optimization in ("-O0", "-O2"):
                problems += run_variant(cc, program, workdir, optimization)
        if bindir:
            problems += check_front_end(bindir, program, workdir)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cc", default="gcc")
    parser.add_argument("--bindir", help="directory of kd: also compile every program with kd -S")
    parser.add_argument("programs", nargs="*")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    candidates = args.programs or sorted(glob.glob(os.path.join(here, "*.c")))
    programs = []
    skipped = 0
    for program in candidates:
        if uses_hosted_headers(program):
            print(f"skip {os.path.basename(program)} (hosted headers)")
            skipped += 1
        else:
            programs.append(program)
    failed = 0
    for program in programs:
        problems = check(args.cc, args.bindir, program)
        name = os.path.basename(program)
        if problems:
            failed += 1
            print(f"FAIL {name}\n" + "\n".join(problems))
        else:
            print(f"ok   {name}")
    print(f"{len(programs) - failed} of {len(programs)} programs pass on the host"
          + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
