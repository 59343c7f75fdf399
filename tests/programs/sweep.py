#!/usr/bin/env python3
"""Runs the C programs of this directory under other memory models, floating formats
and calling conventions than their own (not part of make test):
sweep.py --bindir build/bin [-j 8] [--config OPTS]... [--level N]... [NAME...]

Every program whose NAME.opts picks none of these configurations itself is run by
run_program.py with each configuration's options added, at each level (a program whose
NAME.opts names a level runs once).  Prints one line per failure and the counts; exits 1
when anything failed.  Some programs depend on the configuration on purpose (sizes,
floating text, the tiny model's memory): read the program before calling a failure a
fault."""

import argparse
import concurrent.futures
import glob
import os
import subprocess
import sys

CONFIGS = ["-mtiny", "-mhuge", "-sc", "-ptr24", "-mhuge -ptr24", "-ieee", "-msfp4",
           "-oldfp", "-mtiny -sc", "-snes-muldiv"]
# kd builds the C library with the program's argument passing, so every program runs
# under these too.
CALLING_CONFIGS = ["-reg-args=2", "-reg-args=4", "-reg-args=8", "-no-acc-parm"]
LEVELS = ["0", "1", "4"]
CONFIG_OPTIONS = ("-mtiny", "-mhuge", "-sc", "-ptr24", "-ieee", "-msfp4", "-oldfp",
                  "-snes-muldiv", "-reg-args", "-no-acc-parm")
HERE = os.path.dirname(os.path.abspath(__file__))


def read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def own_options(program):
    return read(os.path.splitext(program)[0] + ".opts").split()


def picks_configuration(program):
    return any(o.startswith(CONFIG_OPTIONS) for o in own_options(program))


def levels_of(program, levels):
    if any(o.startswith("-O") for o in own_options(program)):
        return [None]
    return levels


def jobs_for(programs, configs, levels):
    for program in programs:
        if picks_configuration(program):
            continue
        for config in configs:
            for level in levels_of(program, levels):
                yield program, config, level


def run(bindir, program, config, level):
    command = [sys.executable, os.path.join(HERE, "run_program.py"), "--bindir", bindir,
               "--options=" + config, program]
    if level is not None:
        command[2:2] = ["--level", level]
    ran = subprocess.run(command, capture_output=True, text=True, errors="replace")
    return ran.returncode == 0, ran.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    parser.add_argument("-j", type=int, default=8)
    parser.add_argument("--config", action="append", help="options of one configuration")
    parser.add_argument("--level", action="append")
    parser.add_argument("--verbose", action="store_true", help="print the differences")
    parser.add_argument("names", nargs="*", help="program names (default: all)")
    args = parser.parse_args()
    if args.names:
        programs = [os.path.join(HERE, n + ".c") for n in args.names]
    else:
        programs = sorted(glob.glob(os.path.join(HERE, "*.c")))
    configs = args.config or CONFIGS + CALLING_CONFIGS
    jobs = list(jobs_for(programs, configs, args.level or LEVELS))
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        results = pool.map(lambda job: (job, run(args.bindir, *job)), jobs)
        for (program, config, level), (passed, problems) in results:
            if passed:
                continue
            failures += 1
            name = os.path.splitext(os.path.basename(program))[0]
            first = problems.strip().splitlines()[0] if problems.strip() else ""
            print(f"FAIL {config} -O{level if level is not None else '(own)'} {name}: {first[:160]}")
            if args.verbose:
                print(problems)
            sys.stdout.flush()
    print(f"{len(jobs) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
