#!/usr/bin/env python3
"""Robustness of kelp's command line: random and malformed arguments must
end with status 0 or 1, a diagnostic instead of a crash, and no sanitizer
report.  The sequence is fixed by the seed, so every run tries the same
command lines.

usage: fuzz_cli.py KELP [RUNS]
"""
import os
import random
import subprocess
import sys
import tempfile

NAMES = ("O o ic1 ic2 debug noasm quiet ansi maxerrors dontwarn warn maxoptpasses inline-size + cpp-comments "
         "no-trigraphs final E strip-path iso unroll-size speed size inline-depth g c99 wpo cmd misra coloring "
         "dmalloc disable misrawarn misradontwarn reserve-reg ecpp no-include-stack deps deps-for-libs "
         "hash-size warnings-as-errors clist-copy-stack inline-memcpy depobj c89 depfile c11 "
         "sc std-syntax volatile-regs near-threshold reg-args mtiny mhuge msfp4 ieee D I").split()
VALUES = ["", "=", "=0", "=1", "=-1", "=3", "=375", "=16384", "=-9223372036854775808",
          "=99999999999999999999999", "=abc", "=1,2,3", "=1,,2", "=,", "=r5", "=a/x", "=x" * 300,
          "=%s%n%d", "=a.c", "=list", "=1998", "=2004", "=1.1", "=\t", "x", "=-", "=" + "9" * 40]
INPUTS = ["a.c", "missing.c", "t.o", "bad.o", "dir.x/f", "list", "", "-", "--", "-=", "%s%s%n"]


def make_inputs(root):
    files = {
        "a.c": b"int x;\n",
        "t.o": b"\0KELP\x01\x02",
        "bad.o": b"\0KE",
        "dir.x/f": b"",
        "list": b'a.c\n  "t.o"\n' + b"x" * 3000 + b'\n"\n\n',
    }
    for path, data in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)


def random_argument(rng):
    kind = rng.random()
    if kind < 0.6:
        return "-" + rng.choice(NAMES) + rng.choice(VALUES)
    if kind < 0.85:
        return rng.choice(INPUTS)
    length = rng.randint(1, 12)
    return "".join(chr(rng.randint(33, 126)) for _ in range(length))


def main():
    kelp = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rng = random.Random(20261222)
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        make_inputs(root)
        for _ in range(runs):
            args = ["-quiet"] + [random_argument(rng) for _ in range(rng.randint(0, 6))]
            try:
                r = subprocess.run([kelp] + args, cwd=root, capture_output=True, timeout=60,
                                   stdin=subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                failures += 1
                print(f"HANG: kelp {args!r}")
                continue
            err = r.stderr.decode(errors="replace")
            if r.returncode not in (0, 1) or "Sanitizer" in err or "runtime error" in err:
                failures += 1
                print(f"FAIL (status {r.returncode}): kelp {args!r}\n{err}")
    print(f"{runs - failures} of {runs} command lines handled")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
