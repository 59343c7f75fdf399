#!/usr/bin/env python3
"""Command-line table of kas: (arguments, input files, expected standard error, exit status)."""
import os
import subprocess
import sys
import tempfile

KAS = os.path.abspath(sys.argv[1])

START = "\tsection\ttext\n\tglobal\t__start\n__start:\n"

# (name, arguments, files, expected stderr, expected status); "{dir}" is the work directory,
# a file given as None is a directory. No input file may change.
CASES = [
    ("usage", [], {}, "usage: kas [-o image] [-M mapfile] [-e entry] file.asm...\n", 1),
    ("unknown option", ["-x", "a.asm"], {"a.asm": START},
     "kas: unknown option -x\nusage: kas [-o image] [-M mapfile] [-e entry] file.asm...\n", 1),
    ("missing value", ["a.asm", "-o"], {"a.asm": START}, "kas: option -o needs a value\n", 1),
    ("missing file", ["nothere.asm"], {}, "kas: cannot read 'nothere.asm'\n", 1),
    ("unknown mnemonic", ["a.asm"], {"a.asm": START + "\tldq\t#1\n"}, "a.asm:4: unknown mnemonic 'ldq'\n", 1),
    ("bad operand", ["a.asm"], {"a.asm": START + "\tlda\t[r0\n"}, "a.asm:4: bad operand '[r0': missing ']'\n", 1),
    ("undefined symbol", ["a.asm"], {"a.asm": START + "\tjsl\t_nothing\n"},
     "a.asm:4: undefined symbol '_nothing'\n", 1),
    ("duplicate symbol", ["a.asm", "b.asm"],
     {"a.asm": START, "b.asm": "\tsection\ttext\n\tglobal\t__start\n__start:\n"},
     "b.asm:3: duplicate symbol '__start' (first defined at a.asm:3)\n", 1),
    ("branch out of range", ["a.asm"], {"a.asm": START + "\tbne\tl1\n\treserve\t200\nl1:\n"},
     "a.asm:4: branch out of range (200 bytes)\n", 1),
    ("direct page out of range", ["a.asm"],
     {"a.asm": START + "\tlda\t(_p),y\n\tsection\tdata\n_p:\tdw\t0\n"},
     "a.asm:4: direct-page operand out of range (17152)\n", 1),
    ("section overflows a bank", ["a.asm"], {"a.asm": START + "\treserve\t70000\n"},
     "a.asm:1: section 'text' (70000 bytes) is larger than a bank\n", 1),
    ("no entry", ["-e", "main", "a.asm"], {"a.asm": START}, "kas: entry symbol 'main' is not defined\n", 1),
    ("several errors", ["a.asm"], {"a.asm": START + "\tfoo\n\tlda\t#1,y\n"},
     "a.asm:4: unknown mnemonic 'foo'\na.asm:5: bad operand '#1,y': index register after an immediate operand\n", 1),
    ("directory input", ["d.asm"], {"d.asm": None}, "kas: cannot read 'd.asm': is a directory\n", 1),
    ("image over an input", ["-o", "./a.asm", "a.asm"], {"a.asm": START},
     "kas: cannot write './a.asm': it is an input file\n", 1),
    ("map over an input", ["-o", "t.img", "-M", "a.asm", "a.asm"], {"a.asm": START},
     "kas: cannot write 'a.asm': it is an input file\n", 1),
    ("map over the image", ["-o", "t.img", "-M", "./t.img", "a.asm"], {"a.asm": START},
     "kas: cannot write './t.img': it is the image file\n", 1),
    ("image on a full disk", ["-o", "/dev/full", "a.asm"], {"a.asm": START}, "kas: cannot write '/dev/full'\n", 1),
    ("map on a full disk", ["-M", "/dev/full", "a.asm"], {"a.asm": START}, "kas: cannot write '/dev/full'\n", 1),
    ("image that takes no writes", ["-o", "/proc/version", "a.asm"], {"a.asm": START},
     "kas: cannot write '/proc/version'\n", 1),
    ("success", ["-o", "{dir}/t.img", "-M", "{dir}/t.map", "a.asm"], {"a.asm": START + "\twdm\t$04\n"}, "", 0),
]


def run_case(name, args, files, want_err, want_status):
    with tempfile.TemporaryDirectory() as work:
        for fname, text in files.items():
            if text is None:
                os.mkdir(os.path.join(work, fname))
                continue
            with open(os.path.join(work, fname), "w") as f:
                f.write(text)
        argv = [KAS] + [a.replace("{dir}", work) for a in args]
        proc = subprocess.run(argv, cwd=work, capture_output=True, text=True, timeout=60)
        problems = []
        if proc.stderr != want_err:
            problems.append("stderr %r, expected %r" % (proc.stderr, want_err))
        if proc.returncode != want_status:
            problems.append("status %d, expected %d" % (proc.returncode, want_status))
        for fname, text in files.items():
            if text is not None and open(os.path.join(work, fname)).read() != text:
                problems.append("input %s was changed" % fname)
        if name == "success" and not problems:
            with open(os.path.join(work, "t.img"), "rb") as f:
                image = f.read()
            if image != b"KIMG\x01\0\0\0\0\0\x01\0\x01\0\0\0\0\0\x01\0\x02\0\0\0\x42\x04":
                problems.append("image %r" % image)
            with open(os.path.join(work, "t.map")) as f:
                if "010000 __start text\n" not in f.read():
                    problems.append("map lacks __start")
        if not problems and want_status != 0 and os.path.exists(os.path.join(work, "a.img")):
            problems.append("an image was written despite errors")
        return problems


def main():
    failed = 0
    for case in CASES:
        problems = run_case(*case)
        if problems:
            failed += 1
            print("FAIL %s: %s" % (case[0], "; ".join(problems)))
    print("%d of %d command-line cases passed" % (len(CASES) - failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
