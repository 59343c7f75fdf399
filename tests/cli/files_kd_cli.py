#!/usr/bin/env python3
"""kd and its output files: a table of (name, arguments, files, expected stderr, exit
status). No output may replace an input or be shared by two results, and a failed write
is a failed run. Each case runs in a fresh directory; afterwards every input file must
still hold its text.

usage: files_kd_cli.py KD
"""
import os
import subprocess
import sys
import tempfile

KD = os.path.abspath(sys.argv[1])

MAIN = "int main(void) { return 0; }\n"
START = "\tsection\ttext\n\tglobal\t__start\n__start:\n\trtl\n"
C = {"x.c": MAIN}
ASM = {"s.asm": START}
LINK = ["-nostdlib", "s.asm"]
FULL = '>EOF\nerror 257 in line 0 of "x.c": could not flush output (disk full ?)\n1 error found!\n'

# A file given as None is a directory; a file given as ("link", target) a symbolic link.
CASES = [
    ("-S writes over the input", ["-S", "x.c", "-o", "x.c"], C, "kd: x.c: output file is the input file x.c\n", 1),
    ("image over the input", ["x.c", "-o", "x.c"], C, "kd: x.c: output file is the input file x.c\n", 1),
    ("image over the input spelled otherwise", ["x.c", "-o", "./x.c"], C,
     "kd: ./x.c: output file is the input file x.c\n", 1),
    ("image over a link to the input", ["x.c", "-o", "l.img"], {**C, "l.img": ("link", "x.c")},
     "kd: l.img: output file is the input file x.c\n", 1),
    ("map over an input", LINK + ["-M", "s.asm"], ASM, "kd: s.asm: output file is the input file s.asm\n", 1),
    ("-S result over an asm input", ["-S", "x.c", "x.asm"], {**C, "x.asm": START},
     "kd: x.asm: output file is the input file x.asm\n", 1),
    ("two C files with one base name", ["x.c", "sub/x.c", "-S"], {**C, "sub/x.c": MAIN},
     "kd: x.asm: output of both x.c and sub/x.c\n", 1),
    ("-S with -o and two inputs", ["-S", "x.c", "y.c", "-o", "o.asm"], {**C, "y.c": MAIN},
     "kd: -o with -S needs a single input file\n", 1),
    ("image and map in one file", LINK + ["-o", "m", "-M", "./m"], ASM, "kd: ./m: output of both -o and -M\n", 1),
    ("directory input", ["d.c"], {"d.c": None}, "kd: d.c: is a directory\n", 1),
    ("-S output on a full disk", ["-S", "-quiet", "x.c", "-o", "/dev/full"], C,
     FULL + "kd: kelp failed on x.c (status 1)\n", 1),
    ("image on a full disk", LINK + ["-o", "/dev/full"], ASM,
     "kas: cannot write '/dev/full'\nkd: kas failed (status 1)\n", 1),
    ("map on a full disk", LINK + ["-o", "t.img", "-M", "/dev/full"], ASM,
     "kas: cannot write '/dev/full'\nkd: kas failed (status 1)\n", 1),
    ("image that takes no writes", LINK + ["-o", "/proc/version"], ASM,
     "kas: cannot write '/proc/version'\nkd: kas failed (status 1)\n", 1),
    ("-S beside the input", ["-S", "-quiet", "x.c"], C, "", 0),
    ("-S of two base names", ["-S", "-quiet", "x.c", "sub/y.c"], {**C, "sub/y.c": MAIN}, "", 0),
]

# The files that a successful case leaves.
MADE = {"-S beside the input": ["x.asm"], "-S of two base names": ["x.asm", "y.asm"]}


def write_inputs(work, files):
    for name, content in files.items():
        path = os.path.join(work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if content is None:
            os.mkdir(path)
        elif isinstance(content, tuple):
            os.symlink(content[1], path)
        else:
            with open(path, "w") as f:
                f.write(content)


def run_case(name, args, files, want_err, want_status):
    with tempfile.TemporaryDirectory() as work:
        write_inputs(work, files)
        proc = subprocess.run([KD] + args, cwd=work, capture_output=True, text=True, timeout=120)
        problems = []
        if proc.stderr != want_err:
            problems.append("stderr %r, expected %r" % (proc.stderr, want_err))
        if proc.returncode != want_status:
            problems.append("status %d, expected %d" % (proc.returncode, want_status))
        for fname, content in files.items():
            if isinstance(content, str) and open(os.path.join(work, fname)).read() != content:
                problems.append("input %s was changed" % fname)
        for fname in MADE.get(name, []):
            if not os.path.isfile(os.path.join(work, fname)):
                problems.append("%s was not written" % fname)
        return problems


def main():
    failed = 0
    for case in CASES:
        problems = run_case(*case)
        if problems:
            failed += 1
            print("FAIL %s: %s" % (case[0], "; ".join(problems)))
    print("%d of %d kd output-file cases passed" % (len(CASES) - failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
