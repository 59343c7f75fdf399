#!/usr/bin/env python3
"""Feeds kelp random declaration-like sources and mutations of the declaration
cases (fixed seed, a bounded number of runs).  Every run must end with status
0 or 1, within the time limit, without a sanitizer report or an internal
error (except the one that a malformed number in a readmem, writemem,
stack1 or stack2 attribute is answered with by design)."""
import os
import random
import subprocess
import sys
import tempfile

TOKENS = """int char short long unsigned signed float double void _Bool const volatile restrict
static extern typedef register auto inline struct union enum sizeof __typeof __alignof __offsetof
__attr __vattr __reg __mask __interrupt __zpage __nocpr __far __near __huge
x y z s t u f g h a b c e n N T
0 1 2 7 255 65535 0x10 0x7fffffffffffffff 1.5 1e10 'a' 'ab' "str" L"w" 1u 2L 3ll
( ) [ ] { } , ; : = * & + - ~ ! / % << >> < > <= >= == != ^ | && || ? ... . -> ++ -- += <<=
\n # #define #if #endif #include #pragma""".split()
RUNS = 400
BAD = ("AddressSanitizer", "runtime error:", "LeakSanitizer", "internal error")
ATTRIBUTE_NUMBERS = ("__stack", "stack1", "stack2", "readmem", "writemem", "__readsmem", "__writesmem")
ATTRIBUTE_MODULE = "of file main.c !!"


def bad_report(source, err):
    """The first sign of a fault in kelp's messages, or None."""
    for sign in BAD:
        if sign not in err:
            continue
        if sign == "internal error" and any(w in source for w in ATTRIBUTE_NUMBERS) and \
                all(ATTRIBUTE_MODULE in line for line in err.splitlines() if "internal error" in line):
            continue
        return sign
    return None


def random_source(rng):
    return " ".join(rng.choice(TOKENS) for _ in range(rng.randint(1, 120))) + "\n"


def mutate(rng, text):
    data = bytearray(text.encode("latin-1"))
    for _ in range(rng.randint(1, 8)):
        if not data:
            break
        at = rng.randrange(len(data))
        choice = rng.randrange(4)
        if choice == 0:
            del data[at:at + rng.randint(1, 16)]
        elif choice == 1:
            data[at:at] = data[rng.randrange(len(data)):][:rng.randint(1, 32)]
        elif choice == 2:
            data[at] = rng.randrange(256)
        else:
            data[at:at] = rng.choice(TOKENS).encode() + b" "
    return data.decode("latin-1")


def main():
    kelp, cases = sys.argv[1], sys.argv[2]
    rng = random.Random(1234)
    seeds = [open(os.path.join(cases, n), encoding="latin-1").read()
             for n in sorted(os.listdir(cases)) if n.endswith(".c")]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "f.c")
        for i in range(RUNS):
            source = random_source(rng) if i % 2 else mutate(rng, rng.choice(seeds))
            with open(path, "w", encoding="latin-1") as f:
                f.write(source)
            try:
                run = subprocess.run([kelp, "-quiet", "-noasm", "-maxerrors=0", "f.c"], cwd=tmp,
                                     capture_output=True, timeout=20, env=env)
            except subprocess.TimeoutExpired:
                print(f"run {i}: hang\n{source}")
                failures += 1
                continue
            err = run.stderr.decode("latin-1")
            if run.returncode not in (0, 1) or bad_report(source, err):
                failures += 1
                print(f"run {i}: status {run.returncode}\n--- source\n{source}\n--- stderr\n{err[-2000:]}")
    print(f"{RUNS - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
