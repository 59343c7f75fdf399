#!/usr/bin/env python3
"""Checks the reference encoding of flt32.py against the compiler's: compiles a
table of double constants (written as hexadecimal literals, so that no decimal
rounding is involved) with kelp and compares every `dd` it writes with
flt32.encode_double_like_compiler, and, for values inside the format's range, with
flt32.encode, the conversion the runtime tests expect of the routines (the two are
one rounding now: to nearest, ties to even, saturating and flushing).

flt32_format.py --bindir DIR; exits 1 on a difference."""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import flt32  # noqa: E402


def constants():
    values = [0.0, 1.0, -1.0, 0.5, -0.5, 0.1, -0.1, 1 / 3, 2.0 ** 127, -(2.0 ** 127),
              2.0 ** -128, -(2.0 ** -128), 2.0 ** 128 * (1 - 2.0 ** -24), 65535.99,
              -32768.5, 2.0 ** 31, 1 - 2.0 ** -53, -(1 - 2.0 ** -53), 1e300, -1e-300]
    rng = random.Random("flt32-format")
    for _ in range(300):
        x = rng.uniform(0.5, 1.0) * 2.0 ** rng.randint(-140, 140)
        values.append(-x if rng.random() < 0.5 else x)
    for _ in range(50):
        values.append(float(rng.randint(-(1 << 33), 1 << 33)))
    return values


def compiled_words(kelp, values, workdir):
    source = os.path.join(workdir, "constants.c")
    with open(source, "w") as f:
        f.write("double table[] = {\n")
        f.write(",\n".join(x.hex() for x in values))
        f.write("\n};\n")
    output = os.path.join(workdir, "constants.s")
    run = subprocess.run([kelp, source, f"-o={output}", "-quiet"], capture_output=True,
                         text=True)
    if run.returncode != 0:
        sys.exit(f"kelp failed: {run.stderr.strip()}")
    with open(output) as f:
        return [int(m.group(1)) & 0xFFFFFFFF for m in re.finditer(r"^\tdd\t(-?\d+)$", f.read(),
                                                                    re.M)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    args = parser.parse_args()
    values = constants()
    with tempfile.TemporaryDirectory(prefix="kelp-flt32-") as workdir:
        words = compiled_words(os.path.join(args.bindir, "kelp"), values, workdir)
    failures = []
    if len(words) != len(values):
        failures.append(f"{len(words)} constants written for {len(values)}")
    for x, word in zip(values, words):
        if word != flt32.encode_double_like_compiler(x):
            failures.append(f"{x!r}: kelp wrote ${word:08X}, "
                            f"expected ${flt32.encode_double_like_compiler(x):08X}")
        if flt32.SMALLEST <= abs(x) < 2.0 ** 128 and word != flt32.encode(x):
            failures.append(f"{x!r}: the reference gives ${flt32.encode(x):08X}, kelp ${word:08X}")
    for message in failures[:20]:
        print(message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
