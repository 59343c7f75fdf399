#!/usr/bin/env python3
"""Differential test of kelp against avr-gcc on random programs from csmith.

Each seed's program is built by avr-gcc and run on simavr (the reference: 16-bit int,
8-bit signed char, 32-bit long, 64-bit long long, as on this target), then built by kd
at each level and run on ksim with a cycle limit; the checksums must agree.

    run.py --bindir build/bin --seeds 1:2000 --levels 0,4 --jobs 8

A seed whose reference cannot be had (avr-gcc refuses it, it does not fit the AVR's
memory, simavr does not finish) is counted as skipped. Every failure of kd leaves the
program, the wrapper, the messages and the outputs in --faildir/SEED-O<level>/.
Exit status 0 when no seed failed.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = os.path.join(HERE, 'include')
CSMITH_INCLUDE = '/usr/include/csmith'

# Programs that fit both machines and keep to what both compilers agree on: no
# bit-fields (csmith makes int bit-fields wider than a 16-bit int), no packed structs,
# small arrays and structs, few functions and shallow blocks for the AVR's 16 KiB.
CSMITH_OPTIONS = [
    '--no-bitfields', '--no-packed-struct', '--no-float',
    '--max-array-dim', '2', '--max-array-len-per-dim', '6',
    '--max-struct-fields', '6', '--max-union-fields', '4',
    '--max-funcs', '6', '--max-block-depth', '3', '--max-block-size', '4',
    '--max-expr-complexity', '8', '--max-pointer-depth', '2',
]

AVR_MCU = 'atmega1284p'        # 16 KiB of RAM, 128 KiB of flash
AVR_RAM_LIMIT = 12 * 1024      # data + bss; the rest is the stack
CHECKSUM = re.compile(r'checksum = ([0-9A-F]{8})')

WRAPPER = '#include "cs_begin.h"\n#include "prog.c"\n#include "cs_end.h"\n'


def run(cmd, timeout, cwd=None):
    """(status or 'timeout', standard output, standard error)."""
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, errors='replace',
                           timeout=timeout, cwd=cwd)
    except subprocess.TimeoutExpired:
        return 'timeout', '', ''
    except OSError as e:  # a tool that cannot be started (being rebuilt, missing)
        return 'cannot run', '', str(e)
    return p.returncode, p.stdout, p.stderr


def generate(seed, work, extra):
    # csmith writes platform.info into its working directory.
    status, out, err = run(['csmith', '--seed', str(seed), *CSMITH_OPTIONS, *extra,
                            '-o', os.path.join(work, 'prog.c')], 60, cwd=work)
    if status != 0:
        return 'csmith failed: %s %s' % (status, err.strip())
    with open(os.path.join(work, 'wrapper.c'), 'w') as f:
        f.write(WRAPPER)
    return None


def avr_ram(elf):
    status, out, _ = run(['avr-size', '-A', elf], 30)
    if status != 0:
        return None
    sizes = dict((m.group(1), int(m.group(2)))
                 for m in re.finditer(r'^(\.\w+)\s+(\d+)', out, re.M))
    return sizes.get('.data', 0) + sizes.get('.bss', 0)


def reference(work, args):
    """(checksum, None) or (None, why the seed is skipped)."""
    elf = os.path.join(work, 'prog.elf')
    status, _, err = run(['avr-gcc', '-mmcu=' + AVR_MCU, '-O1', '-w', '-I', INCLUDE,
                          '-I', CSMITH_INCLUDE, 'wrapper.c', '-o', elf], 120, cwd=work)
    if status != 0:
        return None, 'avr-gcc: %s' % (err.strip().splitlines() or [status])[-1]
    ram = avr_ram(elf)
    if ram is None or ram > AVR_RAM_LIMIT:
        return None, 'avr memory: %s bytes' % ram
    status, _, err = run(['simavr', '-m', AVR_MCU, '-f', '16000000', elf], args.timeout)
    found = CHECKSUM.search(err)
    if status != 0 or not found:
        return None, 'simavr: status %s' % status
    return found.group(1), None


def classify_compile(status, text):
    if status == 'timeout':
        return 'compiler hang'
    if isinstance(status, int) and status < 0:
        return 'compiler crash'
    if re.search(r'internal error|kelp failed on .* \(status (1[2-9][0-9]|[2-9][0-9]{2})\)',
                 text):
        return 'internal error' if 'internal error' in text else 'compiler crash'
    return 'rejected'


def try_level(work, level, expected, args):
    """(kind, detail): kind 'ok' or the kind of failure."""
    image = os.path.join(work, 'O%d.img' % level)
    cmd = [os.path.join(args.bindir, 'kd'), '-quiet', '-O%d' % level, '-I', INCLUDE,
           '-I', CSMITH_INCLUDE, *args.kd_options, 'wrapper.c', '-o', image]
    status, out, err = run(cmd, args.timeout * 4, cwd=work)
    if status != 0:
        return classify_compile(status, out + err), (out + err)[-3000:]
    status, out, err = run([os.path.join(args.bindir, 'ksim'), '--max-cycles',
                            str(args.max_cycles), image], args.timeout * 4)
    found = CHECKSUM.search(out)
    if status == 'timeout' or (status != 0 and not found):
        return 'run failure', 'ksim status %s\n%s%s' % (status, out[-1000:], err[-1000:])
    if not found:
        return 'mismatch', 'no checksum in output:\n' + out[-1000:]
    if found.group(1) != expected:
        return 'mismatch', 'expected %s, ksim printed %s' % (expected, found.group(1))
    return 'ok', ''


def keep_failure(work, seed, level, kind, detail, expected, args):
    where = os.path.join(args.faildir, '%d-O%d' % (seed, level))
    os.makedirs(where, exist_ok=True)
    for name in ('prog.c', 'wrapper.c'):
        shutil.copy(os.path.join(work, name), where)
    with open(os.path.join(where, 'failure.txt'), 'w') as f:
        f.write('%s\nreference checksum %s\nkd -O%d %s\ncsmith --seed %d %s\n%s\n'
                % (kind, expected, level, ' '.join(args.kd_options), seed,
                   ' '.join(CSMITH_OPTIONS + args.csmith_options), detail))


def one_seed(seed, args):
    """{level: kind} or {'skip': why}."""
    with tempfile.TemporaryDirectory(prefix='cs%d.' % seed) as work:
        problem = generate(seed, work, args.csmith_options)
        if problem:
            return {'skip': problem}
        expected, why = reference(work, args)
        if why:
            return {'skip': why}
        results = {}
        for level in args.levels:
            kind, detail = try_level(work, level, expected, args)
            results[level] = kind
            if kind != 'ok':
                keep_failure(work, seed, level, kind, detail, expected, args)
        return results


def parse_seeds(text):
    first, _, last = text.partition(':')
    return range(int(first), int(last or first) + 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--bindir', default='build/bin')
    parser.add_argument('--seeds', default='1:200', help='FIRST:LAST')
    parser.add_argument('--levels', default='0,4')
    parser.add_argument('--jobs', type=int, default=8)
    parser.add_argument('--timeout', type=int, default=30, help='seconds for simavr')
    parser.add_argument('--max-cycles', type=int, default=2000000000)
    parser.add_argument('--faildir', default='build/csmith')
    parser.add_argument('--kd-options', default='', help='further kd options')
    parser.add_argument('--csmith-options', default='',
                        help='further csmith options, e.g. --no-volatiles')
    args = parser.parse_args()
    args.bindir = os.path.abspath(args.bindir)
    args.faildir = os.path.abspath(args.faildir)
    args.levels = [int(level) for level in args.levels.split(',')]
    args.kd_options = args.kd_options.split()
    args.csmith_options = args.csmith_options.split()
    for tool in ('csmith', 'avr-gcc', 'simavr'):
        if not shutil.which(tool):
            sys.exit('run.py: %s is missing (make fuzz-diff installs it)' % tool)
    if not os.path.isfile(os.path.join(CSMITH_INCLUDE, 'csmith.h')):
        sys.exit('run.py: %s/csmith.h is missing (Debian package libcsmith-dev)'
                 % CSMITH_INCLUDE)

    counts = {level: collections.Counter() for level in args.levels}
    skipped = collections.Counter()
    failed = []
    seeds = parse_seeds(args.seeds)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(one_seed, seed, args): seed for seed in seeds}
        for future in concurrent.futures.as_completed(futures):
            seed, results = futures[future], future.result()
            if 'skip' in results:
                skipped[results['skip'].split(':')[0]] += 1
                continue
            for level, kind in results.items():
                counts[level][kind] += 1
                if kind != 'ok':
                    failed.append((seed, level, kind))
                    print('seed %d -O%d: %s' % (seed, level, kind), flush=True)
    for level in args.levels:
        c = counts[level]
        print('-O%d: %d seeds run, %d ok%s' % (
            level, sum(c.values()), c['ok'],
            ''.join(', %d %s' % (n, kind) for kind, n in sorted(c.items()) if kind != 'ok')))
    print('skipped (no reference): %d%s' % (
        sum(skipped.values()), ''.join(', %d %s' % (n, k) for k, n in sorted(skipped.items()))))
    if failed:
        print('failures in %s/' % args.faildir)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
