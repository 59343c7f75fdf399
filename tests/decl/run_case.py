#!/usr/bin/env python3
"""Runs one declaration case: kelp -quiet -noasm on NAME.c with the
arguments of NAME.args (if any) and compares standard error with NAME.err (a
missing NAME.err means no messages).  The exit status must be 1 exactly when
errors were reported.  With --update the .err file is rewritten."""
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
    # The cases check messages and exit status; leaks are the unit tests' concern
    # (expression trees are kept on purpose after errors).
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    run = subprocess.run([driver, "-quiet", "-noasm"] + extra + [os.path.basename(case)],
                         capture_output=True, cwd=os.path.dirname(case) or ".", timeout=60, env=env)
    err = run.stderr.decode("latin-1")
    if update:
        if err:
            open(stem + ".err", "w").write(err)
        elif os.path.exists(stem + ".err"):
            os.remove(stem + ".err")
        return 0
    failed = False
    want_err = open(stem + ".err", encoding="latin-1").read() if os.path.exists(stem + ".err") else ""
    if want_err != err:
        print("messages differ:\n--- expected\n%s\n--- actual\n%s" % (want_err, err))
        failed = True
    errors_reported = any(line.startswith("error") or line == "unexpected end of file"
                          for line in err.splitlines())
    if (run.returncode != 0) != errors_reported:
        print("exit status %d" % run.returncode)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
