#!/usr/bin/env python3
"""Builds one test program with kd (-o) and runs the image on ksim:
run_program.py --bindir DIR [--level N] [--options "KD OPTIONS"] PROGRAM.{c,asm}

Files beside the program give what to expect (all optional):
  NAME.expected  standard output (default: nothing)
  NAME.status    exit status (default 0)
  NAME.args      program arguments, one per line
  NAME.stdin     standard input
  NAME.opts      further kd options (for example -mtiny -sc)
  NAME.levels    optimization levels to run at, e.g. "0 1 4" (one ctest each)
  NAME.units     further source files linked with the program, relative to
                 its directory (kept out of the glob in a subdirectory)
Exits 0 when the output and status match, else 1 with the differences."""

import argparse
import os
import subprocess
import sys
import tempfile


MAX_CYCLES = 500_000_000


def sidecar(program, extension, binary=False):
    path = os.path.splitext(program)[0] + extension
    if not os.path.exists(path):
        return None
    with open(path, "rb" if binary else "r") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    parser.add_argument("--level", help="optimization level given to kd before NAME.opts")
    parser.add_argument("--options", default="", help="further kd options given after NAME.opts")
    parser.add_argument("program")
    args = parser.parse_args()
    program = args.program
    expected_out = sidecar(program, ".expected", binary=True) or b""
    expected_status = int((sidecar(program, ".status") or "0").strip())
    run_args = (sidecar(program, ".args") or "").split("\n")
    if run_args and run_args[-1] == "":
        run_args.pop()
    stdin = sidecar(program, ".stdin", binary=True) or b""
    options = (sidecar(program, ".opts") or "").split()
    units = [os.path.join(os.path.dirname(program), u) for u in (sidecar(program, ".units") or "").split()]
    options += args.options.split()
    if args.level is not None:
        options = [f"-O{args.level}", *options]
    kd = os.path.join(args.bindir, "kd")
    with tempfile.TemporaryDirectory(prefix="kelp-program-") as workdir:
        image = os.path.join(workdir, "program.img")
        built = subprocess.run([kd, "-quiet", "-o", image, *options, program, *units],
                               capture_output=True)
        if built.returncode != 0:
            sys.stderr.write("kd failed:\n" + built.stderr.decode(errors="replace"))
            return 1
        # A miscompiled loop must fail, not hang the run.
        ksim = [os.path.join(args.bindir, "ksim"), "--max-cycles", str(MAX_CYCLES)]
        if "-snes-muldiv" in options:
            ksim.append("--snes-math")
        ran = subprocess.run([*ksim, image, *run_args], input=stdin, capture_output=True)
    problems = []
    if ran.stdout != expected_out:
        problems.append(f"standard output {ran.stdout!r}, expected {expected_out!r}")
    if ran.returncode != expected_status:
        problems.append(f"exit status {ran.returncode}, expected {expected_status}")
    if problems:
        sys.stderr.write("\n".join(problems) + "\n" + ran.stderr.decode(errors="replace"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
