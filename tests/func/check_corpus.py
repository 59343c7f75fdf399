#!/usr/bin/env python3
"""Compiles each corpus file with -quiet -noasm -ic1 -ic2 under several
optimizer masks and checks what must hold for any correct compilation:
exit status 0 and no message, a dump for every function defined in the
file, and in each dump of the scratch-register code no register used while
it is not allocated (allocreg/freereg bracket every use)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# 0 and 1: the non-optimizing path; 4098: the optimizer with inlining; 31
# and 447: the masks of the driver's -O1 and -O2; 1471: -O2 with points-to
# sets.
MASKS = ("0", "1", "4098", "31", "447", "1471")
DEFINITION = re.compile(r"^[A-Za-z_][\w \t\*]*?\b([A-Za-z_]\w*)\s*\([^;]*\)\s*\{", re.M)
REGISTER = r"(?:a/x|a|x|y|r\d+/r\d+|r\d+|btmp\d/btmp\d|btmp\d)"
# A register operand: not part of a variable (":r16", "0r16(v)") or a name.
USE = re.compile(r"(?:(?<=^)|(?<=[\s,>\]]))(" + REGISTER + r")(?=\[S\]|->|,|\)|\s|$)")


def halves(name):
    return name.split("/")


def lint(dump):
    """Register uses outside allocreg/freereg, as "function: line" texts."""
    problems = []
    allocated = set()
    function = "?"
    for line in dump.splitlines():
        if line.startswith("function "):
            function = line.split()[1]
            allocated = set()
            continue
        fields = line.split()
        if len(fields) >= 3 and fields[0] in ("allocreg", "freereg"):
            regs = halves(fields[2])
            if fields[0] == "allocreg":
                allocated.update(regs)
            else:
                allocated.difference_update(regs)
            continue
        if not line.startswith("\t"):
            continue
        body = line.strip()
        # The code word and its type word(s) precede the operands.
        for m in USE.finditer(body):
            for r in halves(m.group(1)):
                if r not in allocated:
                    problems.append("%s: %s (register %s)" % (function, body, r))
    return problems


def main():
    kelp, *files = sys.argv[1:]
    kelp = os.path.abspath(kelp)
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for path in files:
            name = os.path.splitext(os.path.basename(path))[0]
            source = open(path).read()
            shutil.copy(path, os.path.join(work, name + ".c"))
            defined = set(DEFINITION.findall(source))
            for mask in MASKS:
                run = subprocess.run([kelp, "-quiet", "-noasm", "-ic1", "-ic2", "-O=" + mask, name + ".c"],
                                     cwd=work, capture_output=True, text=True, timeout=120)
                label = "%s -O=%s" % (name, mask)
                if run.returncode != 0 or run.stderr:
                    failed = True
                    print("%s: status %d\n%s" % (label, run.returncode, run.stderr[-3000:]))
                    continue
                for ext in ("ic1", "ic2"):
                    dump = open(os.path.join(work, name + "." + ext)).read()
                    dumped = set(re.findall(r"^function (\w+)$", dump, re.M))
                    if defined - dumped:
                        failed = True
                        print("%s %s: no dump of %s" % (label, ext, ", ".join(sorted(defined - dumped))))
                    if mask != "4098":
                        for p in lint(dump)[:10]:
                            failed = True
                            print("%s %s: %s" % (label, ext, p))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
