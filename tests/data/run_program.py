#!/usr/bin/env python3
"""Data read by a hand-written program: run_program.py --bindir DIR NAME.c

kelp compiles NAME.c (static data only), kd assembles and links the result
with NAME_main.asm, print_words.asm and the runtime, and ksim runs the image; its standard
output must equal NAME.expected. NAME.opts, when present, holds the target
options given to kelp and to kd (which chooses the runtime by them)."""

import argparse
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    parser.add_argument("program")
    args = parser.parse_args()
    base = os.path.splitext(args.program)[0]
    options = open(base + ".opts").read().split() if os.path.exists(base + ".opts") else []
    expected = open(base + ".expected", "rb").read()
    with tempfile.TemporaryDirectory(prefix="kelp-data-") as workdir:
        assembly = os.path.join(workdir, "data.asm")
        image = os.path.join(workdir, "program.img")
        steps = [
            [os.path.join(args.bindir, "kelp"), "-quiet", *options, args.program, "-o=" + assembly],
            [os.path.join(args.bindir, "kd"), "-quiet", *options, "-o", image, assembly, base + "_main.asm",
             os.path.join(os.path.dirname(base), "print_words.asm")],
        ]
        for step in steps:
            done = subprocess.run(step, capture_output=True, text=True)
            if done.returncode != 0 or done.stderr:
                sys.stderr.write(f"{os.path.basename(step[0])} failed ({done.returncode}):\n{done.stderr}")
                return 1
        ran = subprocess.run([os.path.join(args.bindir, "ksim"), "--max-cycles", "100000000", image],
                             capture_output=True)
    if ran.returncode != 0 or ran.stdout != expected:
        sys.stderr.write(f"exit status {ran.returncode}, output {ran.stdout!r}, expected {expected!r}\n"
                         + ran.stderr.decode(errors="replace"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
