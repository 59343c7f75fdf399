#!/usr/bin/env python3
"""kd's command line: a table of (arguments, expected exit status, text expected in
standard error, text expected in standard output), then the behaviours a table
cannot show: file names reaching the tools unchanged, removal of temporary files,
the -O mapping given to kelp, and the runtime cache."""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "..", "programs")
RUNTIME = os.path.join(HERE, "..", "..", "lib", "65816")

BAD_ASM = "\tsection\ttext\n\tglobal\t_main\n_main:\n\tfrobnicate\n\trtl\n"

# (arguments, status, in stderr, in stdout); "{hello}" and "{bad}" are source files.
TABLE = [
    ([], 1, "kd: no input files", ""),
    (["-frob", "{hello}"], 1, "kd: unknown option <-frob>", ""),
    (["-volatile-regs", "{hello}"], 1,
     "kd: kelp option <-volatile-regs> needs a value (-volatile-regs=...)", ""),
    (["-maxerrors", "{hello}"], 1, "kd: kelp option <-maxerrors> needs a value", ""),
    (["-o=x.asm", "{hello}"], 1, "kd: kd chooses kelp's output file", ""),
    (["-quiet2", "{hello}"], 1, "kd: unknown option <-quiet2>", ""),
    (["-nostdincx", "{hello}"], 1, "kd: unknown option <-nostdincx>", ""),
    (["-o"], 1, "kd: option -o needs a file name", ""),
    (["-j", "0", "{hello}"], 1, "kd: option -j needs a positive number", ""),
    (["notes.txt"], 1, "kd: notes.txt: unknown kind of file", ""),
    (["missing.asm"], 1, "kd: missing.asm: no such file", ""),
    (["--help"], 0, "", "-O2 447"),
    (["{bad}", "-o", "bad.img"], 1, "bad.asm:4:", ""),
    (["{bad}", "-o", "bad.img"], 1, "kd: kas failed", ""),
    (["{hello}", "--run"], 0, "", "Hello, world!\n"),
    (["{retval}", "-volatile-regs=8", "-quiet", "--run", "ignored", "args"], 44, "", ""),
    (["{hello}", "-nostdlib", "-o", "n.img"], 1, "kd: kas failed", ""),
    (["{snes}", "-snes-muldiv", "--run"], 52, "", ""),
    (["{args}", "-mhuge", "--run", "one", "two words", "", "last"], 5, "",
     "5+\none\ntwo words\n\nlast\n"),
]


# A kd --run of a program that never ends fails the test instead of hanging it.
RUN_TIMEOUT = 300


def run(argv, cwd, env=None):
    return subprocess.run(argv, cwd=cwd, capture_output=True, text=True, env=env,
                          timeout=RUN_TIMEOUT)


def check_table(kd, work, failures):
    files = {"hello": os.path.join(PROGRAMS, "hello.asm"),
             "retval": os.path.join(PROGRAMS, "retval.asm"),
             "snes": os.path.join(PROGRAMS, "snes_mul.asm"),
             "args": os.path.join(PROGRAMS, "args.asm"),
             "bad": os.path.join(work, "bad.asm")}
    with open(files["bad"], "w") as f:
        f.write(BAD_ASM)
    for args, status, err, out in TABLE:
        argv = [kd] + [a.format(**files) for a in args]
        result = run(argv, work)
        if result.returncode != status or err not in result.stderr or out not in result.stdout:
            failures.append(f"kd {' '.join(args)}: status {result.returncode} (expected {status}),"
                            f" stderr {result.stderr!r}, stdout {result.stdout[:200]!r}")


def check_file_names(kd, work, failures):
    # A name with blanks, a semicolon and a quote reaches kas as one argument and runs
    # nothing; an output name that starts with "-" is not taken for an option.
    odd = os.path.join(work, "a b; touch pwned 'q.asm")
    shutil.copy(os.path.join(PROGRAMS, "hello.asm"), odd)
    result = run([kd, odd, "-o", "-odd.img"], work)
    if result.returncode != 0 or not os.path.exists(os.path.join(work, "-odd.img")):
        failures.append(f"odd file name: status {result.returncode}, {result.stderr!r}")
    if os.path.exists(os.path.join(work, "pwned")):
        failures.append("a file name was run as a command")


def check_temporaries(kd, work, failures):
    temp = os.path.join(work, "tmp")
    os.mkdir(temp)
    env = dict(os.environ, TMPDIR=temp)
    run([kd, os.path.join(PROGRAMS, "hello.asm"), "--run"], work, env)
    run([kd, os.path.join(work, "bad.asm"), "--run"], work, env)
    if os.listdir(temp):
        failures.append(f"temporary files left: {os.listdir(temp)}")


INCLUDE = os.path.normpath(os.path.join(HERE, "..", "..", "include"))

# (kd options before the source, KD_INCLUDE or None, the kelp arguments -v must show
# before "-o=empty.asm"): the compiler's headers come after the user's -I options.
KELP_COMMANDS = [
    (["-O2", "-mtiny", "-DX=1", "-I", "inc", "-sc"], None,
     f"-mtiny -DX=1 -Iinc -sc -I{INCLUDE} -c11 -O=447"),
    (["-Iinc", "-nostdinc"], None, "kelp -Iinc -c11"),
    (["--include-dir=hdr", "-Iinc"], "env", "-Iinc -Ihdr -c11"),
    ([], "env", "kelp -Ienv -c11"),
    (["-ieee", "-msfp4"], None, f"-ieee -msfp4 -I{INCLUDE} -D__IEEEFP__=1 -c11"),
    # kelp's own options go to kelp as written; a language mode replaces -c11,
    # -O=MASK replaces the level's mask, "-name= VALUE" keeps its value argument.
    (["-c89", "-ansi", "-warn=161", "-dontwarn=165", "-maxerrors=3", "-nostdinc"], None,
     "kelp -c89 -ansi -warn=161 -dontwarn=165 -maxerrors=3"),
    (["-c99", "-nostdinc", "-O4"], None, "kelp -c99 -O=7615"),
    (["-O4", "-O=3", "-nostdinc"], None, "kelp -O=3 -c11"),
    (["-maxerrors=", "0", "-nostdinc", "-unsigned-char"], None,
     "kelp -maxerrors= 0 -unsigned-char -D__CHAR_UNSIGNED__=1 -c11"),
    (["-nostdinc", "-volatile-regs=8", "-near-threshold=4", "-sc2"], None,
     "kelp -volatile-regs=8 -near-threshold=4 -sc2 -c11"),
    (["-nostdinc", "-+", "-E", "-size", "-no-peephole", "-c11"], None,
     "kelp -+ -E -size -no-peephole -c11"),
]


def check_kelp_command(kd, work, failures):
    # Whatever kelp makes of the file, -v shows the command kd gave it.
    source = os.path.join(work, "empty.c")
    open(source, "w").close()
    for options, env_include, arguments in KELP_COMMANDS:
        env = dict(os.environ)
        env.pop("KD_INCLUDE", None)
        if env_include:
            env["KD_INCLUDE"] = env_include
        result = run([kd, "-v", "-S", *options, source], work, env)
        expected = f"{arguments} -o=empty.asm {source}"
        if expected not in result.stderr:
            failures.append(f"kelp command for {options}: expected {expected!r}"
                            f" in {result.stderr!r}")


FAKE_KELP = """#!/bin/sh
# Stands in for kelp: writes a one-line assembly file, or fails for inputs named fail*.
out=""
for arg in "$@"; do
  case "$arg" in
    -o=*) out="${arg#-o=}" ;;
    *fail*.c) echo "$arg:1: fake failure" >&2; exit 3 ;;
  esac
done
echo "; compiled" > "$out"
"""


def check_kelp_runs(kd, work, failures):
    # kd copied beside a stand-in kelp: every C file is compiled (several at a time
    # with -j), and a failing one stops kd with kelp's message and its own.
    bindir = os.path.join(work, "fake", "bin")
    os.makedirs(bindir)
    shutil.copy(kd, os.path.join(bindir, "kd"))
    with open(os.path.join(bindir, "kelp"), "w") as f:
        f.write(FAKE_KELP)
    os.chmod(os.path.join(bindir, "kelp"), 0o755)
    names = ["one.c", "two.c", "three.c", "fail.c"]
    for name in names:
        open(os.path.join(work, name), "w").close()
    fake_kd = os.path.join(bindir, "kd")
    result = run([fake_kd, "-S", "-j", "3", *names[:3]], work)
    made = [n for n in names[:3] if os.path.exists(os.path.join(work, n[:-2] + ".asm"))]
    if result.returncode != 0 or len(made) != 3:
        failures.append(f"-S -j 3: status {result.returncode}, made {made}, {result.stderr!r}")
    result = run([fake_kd, "-S", "-j", "2", *names], work)
    if (result.returncode != 1 or "fail.c:1: fake failure" not in result.stderr
            or "kd: kelp failed on fail.c (status 3)" not in result.stderr):
        failures.append(f"failing kelp: status {result.returncode}, {result.stderr!r}")


CONFIGURED = """\tsection\ttext
\tglobal\t__start
__start:
.if sc
\tlda\t#RETSZ
.else
\tlda\t#PTRSZ
.ifn tiny
\tldx\t#1
.endif
.endif
done:\tretf
\tcallf\tdone
"""

# (kd options, lines expected in the rewritten file)
CONFIGURED_CASES = [
    ([], ["RETSZ = 3", "PTRSZ = 4", "\tlda\t#PTRSZ", "\tldx\t#1", "done:\trtl", "\tjsl\tdone"]),
    (["-sc", "-mtiny"], ["RETSZ = 2", "PTRSZ = 2", "\tlda\t#RETSZ", "done:\trts", "\tjsr\tdone"]),
    (["-mtiny"], ["PTRSZ = 2", "\tlda\t#PTRSZ", ";"]),
    (["-ptr24"], ["PTRSZ = 3", "\tldx\t#1"]),
]

# (source, message): configuration lines kd rejects.
BAD_CONFIGURED = [
    ("\tnop\n.if bogus\n.endif\n", "start.asm:2: unknown configuration flag <bogus>"),
    (".endif\n", "start.asm:1: .endif without .if"),
    (".if sc\n", "start.asm:1: .if without .endif"),
    (".if sc\n.else\n.else\n.endif\n", "start.asm:3: .else without .if"),
]


def check_preprocessing(kd, work, failures):
    sources = os.path.join(work, "configured")
    os.mkdir(sources)
    start = os.path.join(sources, "start.asm")
    with open(start, "w") as f:
        f.write(CONFIGURED)
    for options, expected in CONFIGURED_CASES:
        result = run([kd, f"--runtime={sources}", *options, "-o", "p.img",
                      os.path.join(PROGRAMS, "retval.asm")], work)
        cached = [p for p in glob.glob(os.path.join(os.path.dirname(kd), "..", "lib65816", "*",
                                                    "start.asm"))
                  if start in open(p).readline()]
        text = open(cached[0]).read().split("\n") if len(cached) == 1 else []
        missing = [line for line in expected if line not in text]
        if missing or (["-mtiny"] == options and "\tldx\t#1" in text):
            failures.append(f"runtime rewritten for {options}: missing {missing} in {text}"
                            f" ({result.stderr!r})")
        for path in cached:
            shutil.rmtree(os.path.dirname(path))
    for source, message in BAD_CONFIGURED:
        with open(start, "w") as f:
            f.write(source)
        result = run([kd, f"--runtime={sources}", os.path.join(PROGRAMS, "retval.asm")], work)
        if result.returncode != 1 or message not in result.stderr:
            failures.append(f"bad runtime line: status {result.returncode}, {result.stderr!r},"
                            f" expected {message!r}")


def cached_copy(bindir, source_copy):
    for path in glob.glob(os.path.join(bindir, "..", "lib65816", "*", "mul.asm")):
        with open(path) as f:
            if source_copy in f.readline():
                return path
    return None


def check_cache(kd, bindir, work, failures):
    sources = os.path.join(work, "runtime")
    shutil.copytree(RUNTIME, sources)
    env = dict(os.environ, KD_RUNTIME=sources)
    hello = os.path.join(PROGRAMS, "hello.asm")
    run([kd, hello, "-o", "c.img"], work, env)
    cached = cached_copy(bindir, os.path.join(sources, "mul.asm"))
    if not cached:
        failures.append("no cached runtime for the copied sources")
        return
    before = os.stat(cached).st_mtime_ns
    run([kd, hello, "-o", "c.img"], work, env)
    if os.stat(cached).st_mtime_ns != before:
        failures.append("an unchanged runtime source was rebuilt")
    with open(os.path.join(sources, "mul.asm"), "a") as f:
        f.write("; changed\n")
    run([kd, hello, "-o", "c.img"], work, env)
    with open(cached) as f:
        if "; changed" not in f.read():
            failures.append("a changed runtime source was not rebuilt")
    shutil.rmtree(os.path.dirname(cached))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    bindir = parser.parse_args().bindir
    kd = os.path.abspath(os.path.join(bindir, "kd"))
    failures = []
    cache = os.path.join(bindir, "..", "lib65816")
    before = set(os.listdir(cache)) if os.path.isdir(cache) else set()
    with tempfile.TemporaryDirectory(prefix="kelp-kd-") as work:
        check_table(kd, work, failures)
        check_file_names(kd, work, failures)
        check_temporaries(kd, work, failures)
        check_kelp_command(kd, work, failures)
        check_kelp_runs(kd, work, failures)
        check_cache(kd, bindir, work, failures)
        check_preprocessing(kd, work, failures)
    # Runtimes built here from temporary sources have cache directories named with a
    # hash of the source path; remove the new ones.
    for name in set(os.listdir(cache)) - before if os.path.isdir(cache) else ():
        if re.search(r"-[0-9a-f]{16}$", name):
            shutil.rmtree(os.path.join(cache, name), ignore_errors=True)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
