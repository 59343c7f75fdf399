#!/usr/bin/env python3
"""Front-end benchmark: generates translation units that stress one part of
the compiler each and reports wall time and peak memory of
`kelp -quiet -noasm` (parse, type, lower to ICs; no code generation) at two
sizes, with the ratio that shows whether the cost grows linearly.

    bench/frontend/run.py [--kelp PATH] [--scale S] [--runs R] [-O N]

PATH defaults to build/bin/kelp (a release build gives the figures that
matter).  S multiplies every input size (default 1)."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def many_functions(n):
    out = ["struct pt { int x, y; long w; };", "int table[64];", "long acc;"]
    for i in range(n):
        out.append(
            "static int f%d(int a, struct pt *p, char *s) {\n"
            "  int i, r = a;\n"
            "  for (i = 0; i < 16; i++) { r += table[i & 63] * %d; if (s[i] == 0) break; }\n"
            "  switch (a & 3) { case 0: r ^= p->x; break; case 1: r -= p->y; break; default: r++; }\n"
            "  while (r > 100) r >>= 1;\n"
            "  acc += (long)r * p->w;\n"
            "  return r ? r : a;\n"
            "}" % (i, i % 7 + 1))
    return "\n".join(out) + "\n"


def one_big_function(n):
    body = []
    for i in range(n):
        k = i % 4
        if k == 0:
            body.append("  x = x * 3 + a[%d];" % (i % 100))
        elif k == 1:
            body.append("  if (x > %d) y -= x; else y += %d;" % (i, i % 9))
        elif k == 2:
            body.append("  a[%d] = y ^ x;" % (i % 100))
        else:
            body.append("  { int t = x; x = y; y = t + %d; }" % (i % 13))
    return "int a[100];\nint big(int x, int y) {\n" + "\n".join(body) + "\n  return x + y;\n}\n"


def big_initializer(n):
    vals = ",".join(str((i * 7919) % 32768) for i in range(n))
    structs = ",".join("{%d, \"s%d\", %d}" % (i % 30000, i % 10, i % 3) for i in range(n // 4))
    return ("int data[] = {%s};\n"
            "struct e { int k; const char *name; char flag; } entries[] = {%s};\n" % (vals, structs))


def many_declarations(n):
    out = []
    for i in range(n):
        out.append("typedef struct s%d { int a; long b[%d]; struct s%d *next; } s%d_t;" % (i, i % 5 + 1, i, i))
        out.append("extern int g%d(s%d_t *, const char *, ...);" % (i, i))
        out.append("enum e%d { E%d_A, E%d_B = %d, E%d_C };" % (i, i, i, i, i))
    return "\n".join(out) + "\n"


WORKLOADS = [
    ("functions", many_functions, 2000),
    ("statements in one function", one_big_function, 20000),
    ("initializer elements", big_initializer, 100000),
    ("declarations", many_declarations, 5000),
]


def measure(kelp, path, runs, opt):
    """Best wall time of `runs` compilations and the peak memory (KiB)."""
    best = None
    peak = 0
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen([kelp, "-quiet", "-noasm", "-O=%d" % opt, path],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        err = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0 or err:
            sys.exit("kelp failed or complained on %s:\n%s" % (path, err.decode(errors="replace")[:2000]))
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss)
    return best, peak


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kelp", default=os.path.join(ROOT, "build", "bin", "kelp"))
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("-O", dest="opt", type=int, default=0)
    args = ap.parse_args()
    print("%-28s %9s %10s %9s %10s %7s" % ("workload", "size", "time (s)", "size x2", "time (s)", "ratio"))
    with tempfile.TemporaryDirectory() as work:
        for name, generate, size in WORKLOADS:
            n = max(1, int(size * args.scale))
            figures = []
            for count in (n, 2 * n):
                path = os.path.join(work, "in.c")
                with open(path, "w") as f:
                    f.write(generate(count))
                figures.append(measure(args.kelp, path, args.runs, args.opt))
            (t1, _), (t2, m2) = figures
            print("%-28s %9d %10.3f %9d %10.3f %7.2f   peak %d MiB" %
                  (name, n, t1, 2 * n, t2, t2 / t1 if t1 > 0 else 0.0, m2 // 1024))


if __name__ == "__main__":
    main()
