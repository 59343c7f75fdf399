#!/usr/bin/env python3
"""Token-level mutation of the test programs, run through kelp.

usage: mutate.py [--kelp PATH] [--runs N] [--seed S] [--timeout SECONDS]
                 [--out DIR] [--edits K] [PROGRAM.c ...]

Each run picks a program (tests/programs/*.c by default), applies 1 to K
random token edits (delete, duplicate, swap, or replace with a keyword, an
operator, a big number or another token of the program; or a number by a big
number, a binary operator by another) and compiles the
result with kelp at -O=0 and with every optimizer bit.  A run is flagged
when kelp dies of a signal, exits with a status other than 0 or 1, prints a
sanitizer report, reports internal error 158 or does not finish in time.
Flagged inputs are written to DIR (default /tmp/kelp-mutate) as
NAME-RUN.c with the command and its standard error in NAME-RUN.txt.
The exit status is 1 when anything was flagged.
"""
import argparse
import glob
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Optimizer masks: none, and every option bit below cross-module mode.
MASKS = [0, 16383]

TOKEN = re.compile(r"""
    [ \t]+ | \n
  | //[^\n]* | /\*.*?\*/
  | "(?:\\.|[^"\\\n])*" | '(?:\\.|[^'\\\n])*'
  | [A-Za-z_][A-Za-z_0-9]*
  | (?:0[xX][0-9a-fA-F]+|[0-9]+\.?[0-9]*(?:[eE][-+]?[0-9]+)?)[uUlLfF]*
  | \.\.\.|<<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^!=<>]=|\#\#
  | .
""", re.VERBOSE | re.DOTALL)

KEYWORDS = """auto break case char const continue default do double else enum extern float
for goto if int long register return short signed sizeof static struct switch typedef
union unsigned void volatile while inline restrict _Bool __attr __reg __interrupt __zpage
defined __LINE__ __FILE__""".split()
OPERATORS = """( ) [ ] { } ; , . -> ++ -- & * + - ~ ! / % << >> < > <= >= == != ^ | && || ? :
= *= /= %= += -= <<= >>= &= ^= |= # ## ...""".split()
BINARY = "+ - * / % << >> < > <= >= == != & ^ | && ||".split()
NUMBERS = ["0", "1", "-1", "255", "256", "32767", "32768", "65535", "65536", "0x7fffffff",
           "0x80000000", "4294967295u", "0x7fffffffffffffffLL", "0x8000000000000000ULL",
           "9223372036854775807LL", "18446744073709551615ULL", "0x4000000000000000LL",
           "1e308", "1e-320", "0.5f", "'\\377'", "\"\""]


def tokenize(text):
    return TOKEN.findall(text)


def significant(tokens):
    return [i for i, t in enumerate(tokens) if t.strip() and not t.startswith(("//", "/*"))]


def mutate(tokens, rng, edits):
    tokens = list(tokens)
    for _ in range(rng.randint(1, edits)):
        places = significant(tokens)
        if not places:
            break
        i = rng.choice(places)
        action = rng.randrange(8)
        # Edits that keep the program well-formed reach the optimizer and the
        # back end: a number for a number, an operator for an operator.
        if action == 6:
            numbers = [k for k in places if tokens[k][0].isdigit()]
            if numbers:
                tokens[rng.choice(numbers)] = rng.choice(NUMBERS[:-3])
            continue
        if action == 7:
            binary = [k for k in places if tokens[k] in BINARY]
            if binary:
                tokens[rng.choice(binary)] = rng.choice(BINARY)
            continue
        if action == 0:
            del tokens[i]
        elif action == 1:
            tokens[i:i] = [tokens[i], " "] * rng.choice([1, 1, 2, 50])
        elif action == 2:
            j = rng.choice(places)
            tokens[i], tokens[j] = tokens[j], tokens[i]
        elif action == 3:
            tokens[i] = rng.choice(KEYWORDS)
        elif action == 4:
            tokens[i] = rng.choice(OPERATORS)
        else:
            tokens[i] = rng.choice(NUMBERS + [tokens[rng.choice(places)]])
        if action >= 3 and i + 1 < len(tokens) and tokens[i + 1].strip():
            tokens.insert(i + 1, " ")
    return "".join(tokens)


def verdict(run):
    """Why a finished run is flagged, or None."""
    err = run.stderr.decode("latin-1")
    if run.returncode < 0:
        return "signal %d" % -run.returncode
    if "AddressSanitizer" in err or "runtime error:" in err or "LeakSanitizer" in err:
        return "sanitizer report"
    if re.search(r"^error 158\b", err, re.M):
        return "internal error 158"
    if run.returncode not in (0, 1):
        return "exit status %d" % run.returncode
    return None


def compile_once(kelp, source, mask, timeout, workdir):
    cmd = [kelp, "-quiet", "-I" + os.path.join(ROOT, "include"), "-O=%d" % mask,
           "-o=" + os.path.join(workdir, "out.s"), source]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=0",
               UBSAN_OPTIONS="print_stacktrace=1")
    try:
        run = subprocess.run(cmd, capture_output=True, timeout=timeout, env=env, cwd=workdir)
    except subprocess.TimeoutExpired:
        return cmd, "timeout", ""
    return cmd, verdict(run), run.stderr.decode("latin-1")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kelp", default=os.path.join(ROOT, "build/asan/bin/kelp"))
    ap.add_argument("--runs", type=int, default=200)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--timeout", type=float, default=30)
    ap.add_argument("--edits", type=int, default=4)
    ap.add_argument("--out", default="/tmp/kelp-mutate")
    ap.add_argument("programs", nargs="*")
    args = ap.parse_args()
    programs = args.programs or sorted(glob.glob(os.path.join(ROOT, "tests/programs/*.c")))
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print("seed %d, %d runs over %d programs" % (seed, args.runs, len(programs)))
    os.makedirs(args.out, exist_ok=True)
    flagged = 0
    with tempfile.TemporaryDirectory() as workdir:
        for n in range(args.runs):
            program = rng.choice(programs)
            with open(program, encoding="latin-1") as f:
                text = mutate(tokenize(f.read()), rng, args.edits)
            source = os.path.join(workdir, "input.c")
            with open(source, "w", encoding="latin-1") as f:
                f.write(text)
            for mask in MASKS:
                cmd, why, err = compile_once(args.kelp, source, mask, args.timeout, workdir)
                if not why:
                    continue
                flagged += 1
                stem = os.path.join(args.out, "%s-%d" % (os.path.splitext(os.path.basename(program))[0], n))
                with open(stem + ".c", "w", encoding="latin-1") as f:
                    f.write(text)
                with open(stem + ".txt", "w", encoding="latin-1") as f:
                    f.write("%s\n%s\n\n%s" % (why, " ".join(cmd), err[-6000:]))
                print("%s: %s (-O=%d)" % (stem + ".c", why, mask), flush=True)
                break
    print("%d flagged" % flagged)
    return 1 if flagged else 0


if __name__ == "__main__":
    sys.exit(main())
