#!/usr/bin/env python3
"""Checks the runtime routines on ksim: run_routines.py --bindir DIR [--group G] [--sc]
[--cycles]. Exits 1 when any routine gives a wrong result or breaks a preserved
register; --cycles prints each routine's cycle cost (minimum, mean, maximum over the
operand sets, counted from the call instruction to the end of the return)."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import run_group  # noqa: E402
from routines import groups  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True, help="directory with kd, kas and ksim")
    parser.add_argument("--group", default="all", choices=["all"] + groups())
    parser.add_argument("--sc", action="store_true", help="jsr/rts call model")
    parser.add_argument("--cycles", action="store_true", help="print the cycle table")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    failures, report = run_group(args.group, args.bindir, sc=args.sc, verbose=not args.quiet)
    if args.cycles:
        print(f"{'routine':<20} {'min':>7} {'mean':>7} {'max':>7}  (cycles, {'jsr/rts' if args.sc else 'jsl/rtl'}"
              " call included)")
        for name, low, mean, high, count in report:
            print(f"{name:<20} {low:>7} {mean:>7} {high:>7}")
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
