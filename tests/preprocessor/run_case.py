#!/usr/bin/env python3
"""Runs one preprocessor case: pp_driver on NAME.c with the arguments of
NAME.args (if any), then compares standard output with NAME.i and standard
error with NAME.err (each when present; a missing NAME.err means no
messages).  The exit status must be 1 exactly when errors were reported.
With --update the expected files are rewritten from the actual output."""
import os
import subprocess
import sys


def main():
    update = "--update" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--update"]
    driver, case = args[0], args[1]
    stem = os.path.splitext(case)[0]
    extra = []
    if os.path.exists(stem + ".args"):
        with open(stem + ".args") as f:
            extra = f.read().split()
    run = subprocess.run([driver] + extra + [os.path.basename(case)], capture_output=True,
                         cwd=os.path.dirname(case) or ".", timeout=60)
    out, err = run.stdout.decode("latin-1"), run.stderr.decode("latin-1")
    if update:
        open(stem + ".i", "w").write(out)
        if err:
            open(stem + ".err", "w").write(err)
        return 0
    failed = False
    if os.path.exists(stem + ".i"):
        want = open(stem + ".i", encoding="latin-1").read()
        if want != out:
            print("preprocessed text differs:\n--- expected\n%s\n--- actual\n%s" % (want, out))
            failed = True
    want_err = open(stem + ".err", encoding="latin-1").read() if os.path.exists(stem + ".err") else ""
    if want_err != err:
        print("messages differ:\n--- expected\n%s\n--- actual\n%s" % (want_err, err))
        failed = True
    errors_reported = "found!" in err
    if run.returncode != (1 if errors_reported else 0):
        print("exit status %d" % run.returncode)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
