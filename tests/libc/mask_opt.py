#!/usr/bin/env python3
"""Under kelp's mask-opt a printf, fprintf or sprintf call with a literal format goes
to printf.1 (fprintf.1, sprintf.1) and names vfprintf.<mask>: the library's variants
link and print like the plain functions, and the named vfprintf.<mask> needs no
definition."""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = os.path.normpath(os.path.join(HERE, "..", "..", "include"))

PROGRAM = r"""#include <stdio.h>
int main(void)
{
    char buffer[32];
    sprintf(buffer, "%s-%d", "s", 2);
    printf("%d %s\n", 1, buffer);
    fprintf(stdout, "%x|%5.1f\n", 255, 2.5);
    return 0;
}
"""
EXPECTED = "1 s-2\nff|  2.5\n"
CALLS = ["\tjsl\t_printf.1", "\tjsl\t_fprintf.1", "\tjsl\t_sprintf.1"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    bindir = os.path.abspath(parser.parse_args().bindir)
    failures = []
    with tempfile.TemporaryDirectory(prefix="kelp-maskopt-") as work:
        source = os.path.join(work, "p.c")
        assembly = os.path.join(work, "p.asm")
        with open(source, "w") as f:
            f.write(PROGRAM)
        compiled = subprocess.run([os.path.join(bindir, "kelp"), "-quiet", "-mask-opt",
                                   "-I" + INCLUDE, "-o=" + assembly, source],
                                  capture_output=True, text=True)
        text = open(assembly).read() if os.path.exists(assembly) else ""
        missing = [call for call in CALLS if call not in text.split("\n")]
        if compiled.returncode != 0 or missing:
            failures.append(f"kelp -mask-opt: status {compiled.returncode}, calls {missing}"
                            f" missing, {compiled.stderr!r}")
        image = os.path.join(work, "p.img")
        linked = subprocess.run([os.path.join(bindir, "kd"), "-quiet", assembly, "-o", image],
                                capture_output=True, text=True)
        # A miscompiled loop must fail, not hang the run.
        ran = subprocess.run([os.path.join(bindir, "ksim"), "--max-cycles", "100000000", image],
                             capture_output=True, text=True) if linked.returncode == 0 else linked
        if ran.returncode != 0 or ran.stdout != EXPECTED:
            failures.append(f"run: status {ran.returncode}, output {ran.stdout!r},"
                            f" expected {EXPECTED!r}, {ran.stderr!r}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
