#!/usr/bin/env python3
"""kd's side of the C library: the sources listed in libc/sources.txt of the runtime
are compiled with kelp for the configuration, cached, recompiled when a source or
header changes, dropped when they leave the list, and linked. A stand-in kelp
records its arguments in the assembly it writes, so this runs without the code
generator."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RUNTIME = os.path.join(ROOT, "lib", "65816")
HELLO = os.path.join(ROOT, "tests", "programs", "hello.asm")

# Writes its arguments as a comment line (and one global label named after the
# source, so that the output is linkable), or fails for sources named bad*.c.
FAKE_KELP = """#!/bin/sh
out=""
src=""
for arg in "$@"; do
  case "$arg" in
    -o=*) out="${arg#-o=}" ;;
    *.c) src="$arg" ;;
  esac
done
case "$src" in
  *bad*.c) echo "$src:1: fake failure" >&2; exit 2 ;;
esac
echo "; kelp $*" > "$out"
"""

# (configuration options, arguments kelp must get, arguments it must not get)
OPTION_CASES = [
    ([], ["-quiet", "-volatile-regs=32"], ["-mtiny", "-D__LIBC_NO_FLOAT=1", "-O="]),
    (["-mtiny", "-sc"], ["-mtiny", "-sc"], ["-mhuge"]),
    (["-mhuge", "-ptr24", "-snes-muldiv"], ["-mhuge", "-ptr24", "-snes-muldiv"], []),
    (["-ieee"], ["-ieee", "-D__IEEEFP__=1"], ["-D__LIBC_NO_FLOAT=1"]),
    (["-msfp4"], ["-msfp4"], ["-D__LIBC_NO_FLOAT=1"]),
    (["-msfp4", "-oldfp"], ["-msfp4", "-oldfp", "-volatile-regs=28"],
     ["-volatile-regs=32", "-D__LIBC_NO_FLOAT=1"]),
    (["-msfp4", "-ieee"], ["-msfp4", "-ieee"], ["-D__LIBC_NO_FLOAT=1"]),
    (["-msfp4", "-ieee", "-oldfp"], ["-msfp4", "-ieee", "-oldfp"], ["-D__LIBC_NO_FLOAT=1"]),
]


# A kd --run of a program that never ends fails the test instead of hanging it.
RUN_TIMEOUT = 300


def run(argv, cwd):
    return subprocess.run(argv, cwd=cwd, capture_output=True, text=True, timeout=RUN_TIMEOUT)


def make_tools(bindir, work):
    fake = os.path.join(work, "fake", "bin")
    os.makedirs(fake)
    for tool in ("kd", "kas", "ksim"):
        shutil.copy(os.path.join(bindir, tool), os.path.join(fake, tool))
    with open(os.path.join(fake, "kelp"), "w") as f:
        f.write(FAKE_KELP)
    os.chmod(os.path.join(fake, "kelp"), 0o755)
    return os.path.join(fake, "kd")


def make_runtime(work, sources):
    runtime = os.path.join(work, "runtime")
    shutil.copytree(RUNTIME, runtime)
    libc = os.path.join(runtime, "libc")
    for name in ("one.c", "two.c", "bad.c"):
        with open(os.path.join(libc, name), "w") as f:
            f.write("int x;\n")
    write_list(runtime, sources)
    return runtime


def write_list(runtime, sources):
    with open(os.path.join(runtime, "libc", "sources.txt"), "w") as f:
        f.write("# test list\n\n" + "".join(name + "  # a comment\n" for name in sources))


def compiled_files(work):
    found = {}
    for root, _, files in os.walk(os.path.join(work, "fake", "lib65816")):
        for name in files:
            if name.endswith(".asm") and os.path.basename(root) == "libc":
                found[(os.path.basename(os.path.dirname(root)), name)] = os.path.join(root, name)
    return found


def kd_run(kd, runtime, work, options=()):
    return run([kd, f"--runtime={runtime}", *options, HELLO, "-o", "h.img"], work)


def check_options(kd, runtime, work, failures):
    for options, wanted, unwanted in OPTION_CASES:
        result = kd_run(kd, runtime, work, options)
        if result.returncode != 0:
            failures.append(f"kd {options}: status {result.returncode}, {result.stderr!r}")
            continue
        lines = [open(path).read() for (config, name), path in compiled_files(work).items()
                 if name == "one.asm"]
        matching = [text for text in lines
                    if all(arg in text.split() for arg in wanted)
                    and not any(arg in text for arg in unwanted)]
        if not matching:
            failures.append(f"kelp arguments for {options}: none of {lines} has {wanted}"
                            f" without {unwanted}")


def check_cache(kd, runtime, work, failures):
    files = compiled_files(work)
    # The default configuration's cache (large-<hash of the runtime path>).
    large = {name: path for (config, name), path in files.items()
             if re.fullmatch(r"large-[0-9a-f]{16}", config)}
    if sorted(large) != ["one.asm", "two.asm"]:
        failures.append(f"compiled for large: {sorted(large)}")
        return
    include_arg = "-I" + os.path.join(runtime, "libc")
    if include_arg not in open(large["one.asm"]).read().split():
        failures.append(f"kelp did not get {include_arg}")
    before = {name: os.stat(path).st_mtime_ns for name, path in large.items()}
    kd_run(kd, runtime, work)
    after = {name: os.stat(path).st_mtime_ns for name, path in large.items()}
    if before != after:
        failures.append("unchanged library sources were compiled again")
    os.utime(os.path.join(runtime, "libc", "two.c"), (1, 1))
    kd_run(kd, runtime, work)
    if os.stat(large["one.asm"]).st_mtime_ns != before["one.asm"] or \
            os.stat(large["two.asm"]).st_mtime_ns == before["two.asm"]:
        failures.append("a changed source did not rebuild exactly its file")
    with open(os.path.join(runtime, "libc", "format.h"), "a") as f:
        f.write("/* changed */\n")
    kd_run(kd, runtime, work)
    if os.stat(large["one.asm"]).st_mtime_ns == before["one.asm"]:
        failures.append("a changed library header did not rebuild the sources")
    write_list(runtime, ["two.c"])
    kd_run(kd, runtime, work)
    if os.path.exists(large["one.asm"]) or os.path.exists(large["one.asm"] + ".stamp"):
        failures.append("a source dropped from the list is still compiled")


def check_failures(kd, runtime, work, failures):
    write_list(runtime, ["one.c", "bad.c"])
    result = kd_run(kd, runtime, work)
    if (result.returncode != 1 or "bad.c:1: fake failure" not in result.stderr
            or "kd: kelp failed on" not in result.stderr):
        failures.append(f"failing library source: status {result.returncode}, {result.stderr!r}")
    write_list(runtime, ["missing.c"])
    result = kd_run(kd, runtime, work)
    if result.returncode != 1 or "no such C library source" not in result.stderr:
        failures.append(f"missing library source: status {result.returncode}, {result.stderr!r}")
    result = run([kd, f"--runtime={runtime}", "-nostdlib", HELLO, "-o", "n.img"], work)
    if "kelp" in result.stderr and "missing.c" in result.stderr:
        failures.append("-nostdlib still compiles the C library")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    bindir = os.path.abspath(parser.parse_args().bindir)
    failures = []
    with tempfile.TemporaryDirectory(prefix="kelp-libc-") as work:
        kd = make_tools(bindir, work)
        runtime = make_runtime(work, ["one.c", "two.c"])
        result = run([kd, f"--runtime={runtime}", HELLO, "--run"], work)
        if result.returncode != 0 or result.stdout != "Hello, world!\n":
            failures.append(f"linking the library: {result.returncode}, {result.stderr!r}")
        check_options(kd, runtime, work, failures)
        check_cache(kd, runtime, work, failures)
        check_failures(kd, runtime, work, failures)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
