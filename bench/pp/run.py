#!/usr/bin/env python3
"""Preprocessor benchmark: generates a large translation unit (at least
50,000 lines, many macro expansions, a tree of guarded headers included many
times) and reports wall time and peak memory of our preprocessor beside the
system's cpp on the same input.

    bench/pp/run.py [--driver PATH] [--lines N] [--runs R]

PATH is tests/pp_driver of a build (a release build gives the figures that
matter) or the compiler itself once it preprocesses with -E."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HEADERS = 40


def write_headers(root):
    os.makedirs(os.path.join(root, "inc"), exist_ok=True)
    for h in range(HEADERS):
        lines = ["#ifndef HDR_%d_H" % h, "#define HDR_%d_H" % h]
        if h + 1 < HEADERS:
            lines.append('#include "hdr%d.h"' % (h + 1))
        lines += [
            "#define ADD%d(a, b) ((a) + (b) + %d)" % (h, h),
            "#define MUL%d(a, b) ((a) * (b) * ADD%d(a, b))" % (h, h),
            "#define STR%d(x) #x" % h,
            "#define CAT%d(a, b) a ## b" % h,
            "#define VAR%d(...) f%d(__VA_ARGS__)" % (h, h),
            "typedef struct s%d { int a, b; long c[ADD%d(1, 2)]; } s%d_t;" % (h, h, h),
        ]
        for k in range(20):
            lines.append("extern int fn%d_%d(int, long, s%d_t *);  /* declaration %d */" % (h, k, h, k))
        lines.append("#endif")
        with open(os.path.join(root, "inc", "hdr%d.h" % h), "w") as f:
            f.write("\n".join(lines) + "\n")


def write_main(root, count):
    out = ["/* generated benchmark input */"]
    i = 0
    while len(out) < count:
        h = i % HEADERS
        if i % 50 == 0:
            out.append("#include <hdr%d.h>" % h)
        out += [
            "#if defined(HDR_%d_H) && ADD%d(1, 2) > 2" % (h, h),
            "int CAT%d(v, %d) = MUL%d(ADD%d(%d, 2), ADD%d(3, MUL%d(1, 2)));" % (h, i, h, h, i, h, h),
            "#else",
            "int never_%d;" % i,
            "#endif",
            'const char *CAT%d(s, %d) = STR%d(ADD%d(x, y) text %d);' % (h, i, h, h, i),
            "void g%d(void) { VAR%d(%d, CAT%d(v, %d), \"str\", 'c'); }" % (i, h, i, h, i),
        ]
        i += 1
    path = os.path.join(root, "main.c")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    return path, len(out)


def measure(argv, cwd):
    """Wall time and peak resident memory (MiB) of one run.  GNU time does the
    measuring: the rusage of a child forked from this script would count the
    script's own memory, copied at the fork."""
    gnu_time = shutil.which("time") or "/usr/bin/time"
    start = time.perf_counter()
    with open(os.devnull, "w") as null:
        run = subprocess.run([gnu_time, "-f", "@@ %M"] + argv, cwd=cwd, stdout=null, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    err = run.stderr.decode(errors="replace")
    if run.returncode != 0:
        sys.exit("%s failed:\n%s" % (argv[0], err[:2000]))
    peak_kib = int(err[err.rindex("@@ ") + 3:].split()[0])
    return elapsed, peak_kib / 1024.0


def best_of(runs, argv, cwd):
    results = [measure(argv, cwd) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_driver = os.path.join(here, "..", "..", "build-pp-release", "tests", "pp_driver")
    ap = argparse.ArgumentParser()
    ap.add_argument("--driver", default=default_driver)
    ap.add_argument("--lines", type=int, default=60000)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    cpp = shutil.which("cpp")
    root = tempfile.mkdtemp(prefix="pp-bench-")
    try:
        write_headers(root)
        path, lines = write_main(root, args.lines)
        ours = best_of(args.runs, [os.path.abspath(args.driver), "-Iinc", "main.c"], root)
        print("input: %d lines in main.c, %d headers" % (lines, HEADERS))
        print("%-10s %10s %12s" % ("", "time (s)", "peak (MiB)"))
        print("%-10s %10.3f %12.1f" % ("kelp-pp", ours[0], ours[1]))
        if cpp:
            theirs = best_of(args.runs, [cpp, "-Iinc", "main.c"], root)
            print("%-10s %10.3f %12.1f" % ("cpp", theirs[0], theirs[1]))
            print("time ratio kelp-pp/cpp: %.2f" % (ours[0] / theirs[0]))
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
