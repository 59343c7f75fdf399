#!/usr/bin/env python3
"""Reduces a failure that run.py kept, with Debian's cvise (or creduce).

    reduce.py --bindir build/bin build/csmith/137-O0            # a mismatch
    reduce.py --bindir build/bin build/csmith/12-O4 --grep 'line 148 of file'
    reduce.py --bindir build/bin build/csmith/1678-O0 --hang     # past the cycle limit

The program (prog.c, with its #include "csmith.h") is reduced in WORK (default
FAILDIR/reduce/) while it stays interesting: without --grep, avr-gcc builds it without
warnings that hint at undefined behaviour, simavr and ksim both print a checksum and
the two differ; with --hang, simavr prints a checksum and ksim stops at a cycle limit
of 50 million; with --grep, kd at the failure's level prints the text (a compiler
message) and the program still builds with avr-gcc.
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import run  # noqa: E402

# avr-gcc warnings that mean the reduced program lost its defined behaviour.
SUSPICIOUS = ('uninitialized', 'no return statement', 'control reaches end',
              'integer overflow', 'array subscript', 'sequence point',
              'implicit declaration', 'too few', 'too many', 'division by zero',
              'makes integer from pointer', 'makes pointer from integer',
              'excess elements', 'braces around scalar', 'prototype', 'old-style',
              'main', 'Wreturn-type', 'defaults to', 'no semicolon', 'data definition',
              'Wimplicit', 'between pointer and integer', 'Wint-conversion')

TEST = r'''#!/bin/sh
# Interestingness test for cvise: exit 0 while the program still shows the failure.
printf '{wrapper}' > wrapper.c
avr-gcc -mmcu={mcu} -O1 -Wall -Wextra -Wstrict-prototypes -Wold-style-definition -I {include} -I {csmith} wrapper.c -o p.elf \
    > avr.txt 2>&1 || exit 1
grep -qiE '^prog.c.*({suspicious})' avr.txt && exit 1
# The host's sanitizers catch what warnings do not (an index out of range, a read of
# freed memory); the host's checksum differs from the others (32-bit int).
# Built twice, with automatic objects filled with zeros and with a pattern, it prints
# the same checksum unless it reads an automatic object before setting it.
for fill in zero pattern; do
  gcc -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -w \
      -ftrivial-auto-var-init=$fill -I {include} -I {csmith} wrapper.c -o host_$fill \
      > /dev/null 2>&1 || exit 1
  timeout 20 ./host_$fill > host_$fill.txt 2>&1 || exit 1
done
cmp -s host_zero.txt host_pattern.txt || exit 1
{kd} -quiet -O{level} -I {include} -I {csmith} wrapper.c -o p.img > kd.txt 2>&1
{check}
'''

MISMATCH = r'''[ $? -eq 0 ] || exit 1
ref=$(timeout 20 simavr -m {mcu} -f 16000000 p.elf 2>&1 | grep -o 'checksum = [0-9A-F]*')
[ -n "$ref" ] || exit 1
got=$(timeout 60 {ksim} --max-cycles 200000000 p.img | grep -o 'checksum = [0-9A-F]*')
[ -n "$got" ] && [ "$ref" != "$got" ]
'''

HANG = r'''[ $? -eq 0 ] || exit 1
timeout 20 simavr -m {mcu} -f 16000000 p.elf 2>&1 | grep -q 'checksum = ' || exit 1
timeout 60 {ksim} --max-cycles 50000000 p.img > /dev/null 2>&1
[ $? -eq 124 ]
'''

GREP = 'grep -q {pattern} kd.txt\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('faildir', help='a directory run.py kept (SEED-O<level>)')
    parser.add_argument('--bindir', default='build/bin')
    parser.add_argument('--grep', help='text of the kd message to keep')
    parser.add_argument('--hang', action='store_true',
                        help='keep a program that ksim runs past a cycle limit')
    parser.add_argument('--work', help='where to reduce (default FAILDIR/reduce)')
    parser.add_argument('--jobs', type=int, default=4)
    args = parser.parse_args()
    level = int(re.search(r'-O(\d)$', args.faildir.rstrip('/')).group(1))
    work = os.path.abspath(args.work or os.path.join(args.faildir, 'reduce'))
    os.makedirs(work, exist_ok=True)
    for name in ('prog.c', 'wrapper.c'):
        shutil.copy(os.path.join(args.faildir, name), work)
    bindir = os.path.abspath(args.bindir)
    fields = dict(wrapper=run.WRAPPER.replace('\n', '\\n'), mcu=run.AVR_MCU, include=run.INCLUDE, csmith=run.CSMITH_INCLUDE,
                  suspicious='|'.join(SUSPICIOUS), level=level,
                  kd=os.path.join(bindir, 'kd'), ksim=os.path.join(bindir, 'ksim'))
    check = (GREP.format(pattern=shlex.quote(args.grep)) if args.grep
             else HANG.format(**fields) if args.hang else MISMATCH.format(**fields))
    test = os.path.join(work, 'test.sh')
    with open(test, 'w') as f:
        f.write(TEST.format(check=check, **fields))
    os.chmod(test, 0o755)
    if subprocess.run([test], cwd=work).returncode != 0:
        sys.exit('reduce.py: the program is not interesting to start with (see %s)' % work)
    tool = shutil.which('cvise') or shutil.which('creduce')
    if not tool:
        sys.exit('reduce.py: neither cvise nor creduce is installed')
    status = subprocess.run([tool, '--n', str(args.jobs), test, 'prog.c'], cwd=work).returncode
    print('reduced program: %s/prog.c' % work)
    return status


if __name__ == '__main__':
    sys.exit(main())
