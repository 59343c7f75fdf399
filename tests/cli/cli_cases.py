"""Command-line cases of kelp, grouped; run_cli.py runs one group.

A case: name, args, files (inputs written before the run: path -> text or
bytes), rc (exit status, default 0), stderr / stdout (exact text) or
stderr_re / stdout_re (regular expression), created (path -> expected content,
None for any content) and absent (paths that must not exist).
"""

from limits_cases import LIMITS  # noqa: E402


class Link(str):
    """An input file that is a symbolic link to the given path."""


Q = ["-quiet"]
SRC = {"a.c": "int x;\n"}
TWO = {"a.c": "int x;\n", "b.c": "int y;\n"}


def fatal(n, text):
    """Standard error of a fatal command-line message that ends the run."""
    return f"error {n}: {text}\naborting...\n1 error found!\n"


def case(name, args, **kw):
    kw.setdefault("files", SRC)
    return dict(name=name, args=args, **kw)


OPTIONS = [
    case("no input", Q, files={}, rc=1, stderr=fatal(6, "No input file")),
    case("two inputs need cross-module mode", Q + ["a.c", "b.c"], files=TWO, rc=1,
         stderr=fatal(1, "only one input file allowed")),
    case("O without value", Q + ["-O", "a.c"], rc=1, stderr=fatal(4, "Flag <O> needs value")),
    case("O3 is unknown", Q + ["-O3", "a.c"], rc=1, stderr=fatal(5, "Unknown Flag <-O3>")),
    case("O= takes the next argument", Q + ["-O=", "3", "a.c"],
         stderr="warning 372: suspicious kelp option -O=3 - do you mean kd -O3 ?\n", created={"a.asm": None}),
    case("O=3 warns", Q + ["-O=3", "a.c"],
         stderr="warning 372: suspicious kelp option -O=3 - do you mean kd -O3 ?\n"),
    case("O=1 and O=10 do not warn", Q + ["-O=10", "a.c"], stderr=""),
    case("generic name with a tail is unknown", Q + ["-quiet2", "a.c"], rc=1,
         stderr=fatal(5, "Unknown Flag <-quiet2>")),
    case("lone dash is unknown", Q + ["-", "a.c"], rc=1, stderr=fatal(5, "Unknown Flag <->")),
    case("target option by prefix", Q + ["-scfoo", "-mtinyx", "a.c"], stderr=""),
    case("target number option", Q + ["-near-threshold=4", "-volatile-regs=", "8", "a.c"], stderr=""),
    case("target number option needs value", Q + ["-near-threshold", "a.c"], rc=1,
         stderr=fatal(4, "Flag <near-threshold> needs value")),
    case("repeated target option", Q + ["-sc", "-sc", "a.c"],
         stderr="warning 2: Flag <sc> specified more than once\n"),
    case("second o warns and the first stays", Q + ["-o=x.s", "-o=y.s", "a.c"],
         stderr="warning 2: Flag <o> specified more than once\n", created={"x.s": None}, absent=["y.s", "a.asm"]),
    case("repeated plain flag", Q + ["-quiet", "-ansi", "-ansi", "a.c"],
         stderr="warning 2: Flag <quiet> specified more than once\nwarning 2: Flag <ansi> specified more than once\n"
                "warning 209: ansi/iso-mode turned on\n"),
    case("text option without =", Q + ["-cmd", "a.c"], rc=1, stderr=fatal(3, "Flag <cmd> needs string")),
    case("text option takes the next argument", Q + ["-o=", "out.s", "a.c"], created={"out.s": None},
         absent=["a.asm"]),
    case("empty output name", Q + ["a.c", "-o="], rc=1, stderr="Couldn't open <> for output!\n"),
    case("handlers repeat freely", Q + ["-warn=163", "-warn=51", "-dontwarn=51", "-dontwarn=72", "a.c"], stderr=""),
    case("dontwarn needs value", Q + ["-dontwarn", "a.c"], rc=1, stderr=fatal(4, "Flag <dontwarn> needs value")),
    case("warn needs value", Q + ["-warn", "a.c"], rc=1, stderr=fatal(4, "Flag <warn> needs value")),
    case("dontwarn 375", Q + ["-dontwarn=375", "a.c"], rc=1, stderr=fatal(159, "there is no message number 375")),
    case("dontwarn mandatory", Q + ["-dontwarn=8", "a.c"], rc=1,
         stderr=fatal(160, "message number 8 cannot be suppressed")),
    case("dontwarn silences 372", Q + ["-dontwarn=372", "-O=3", "a.c"], stderr=""),
    case("dontwarn -1 silences warnings", Q + ["-dontwarn=-1", "-O=5", "-ansi", "a.c"], stderr=""),
    case("warn after dontwarn", Q + ["-dontwarn=-1", "-warn=372", "-O=5", "a.c"],
         stderr="warning 372: suspicious kelp option -O=5 - do you mean kd -O5 ?\n"),
    case("ansi", Q + ["-ansi", "a.c"], stderr="warning 209: ansi/iso-mode turned on\n"),
    case("iso", Q + ["-iso", "a.c"], stderr="warning 209: ansi/iso-mode turned on\n"),
    case("ecpp in C99 mode", Q + ["-ecpp", "a.c"], rc=1,
         stderr=fatal(333, "Flag <c99> conflicts with flag <ecpp>")),
    case("ecpp in C89 mode", Q + ["-c89", "-ecpp", "a.c"], rc=1,
         stderr=fatal(334, "kelp was not compiled with <EC++> support")),
    case("c99 and c89 together", Q + ["-c99", "-c89", "-ecpp", "a.c"], rc=1,
         stderr=fatal(334, "kelp was not compiled with <EC++> support")),
    case("reserve a register", Q + ["-reserve-reg=r5", "-reserve-reg=a/x", "a.c"], stderr=""),
    case("reserve an unknown register", Q + ["-reserve-reg=r99", "a.c"], rc=1,
         stderr=fatal(331, "unknown register <r99>")),
    case("reserve-reg needs value", Q + ["-reserve-reg", "a.c"], rc=1,
         stderr=fatal(4, "Flag <reserve-reg> needs value")),
    case("D and I pass through", Q + ["-DFOO=1", "-Iinc", "-Ifoo=bar", "a.c"], stderr=""),
    case("empty -D reaches the preprocessor", Q + ["-DFOO=1", "-D", "a.c"], rc=1,
         stderr='>\nerror 278 in line 0 of "a.c": void macro name\n1 error found!\n'),
    case("hash-size 0", Q + ["-hash-size=0", "a.c"], stderr="", created={"a.asm": None}),
    case("every plain option at once", Q + ["-" + o for o in (
        "ic1 ic2 noasm ansi + cpp-comments no-trigraphs no-inline-peephole final E dontkeep-initialized-data "
        "strip-path fp-associative no-alias-opt no-multiple-ccs double-push speed size unroll-all stack-check "
        "g noitra dmalloc soft-float short-push unsigned-char opencl no-include-stack deps deps-for-libs "
        "no-cpp-warn warnings-as-errors c89 force-statics prefer-statics range-opt merge-strings sec-per-obj "
        "no-eff-ics early-eff-ics mask-opt no-array-idx-opt no-binary-constants c11").split()] + ["a.c"],
         stderr="warning 209: ansi/iso-mode turned on\n", absent=["a.asm"]),
    case("number options", Q + ["-maxerrors=0", "-maxoptpasses=5", "-inline-size=1", "-unroll-size=0",
                                "-inline-depth=2", "-coloring=1", "-disable=0", "-hash-size=17",
                                "-clist-copy-stack=4", "-clist-copy-static=4", "-clist-copy-pointer=4",
                                "-inline-memcpy=8", "-debug=0", "-O=1", "a.c"], stderr=""),
    case("banners unless quiet", ["a.c"], stderr="", stdout_re=r"\Akelp [^\n]+\n[^\n]+\n\Z"),
    case("debug traces", Q + ["-debug=1", "a.c"], stderr="",
         stdout="starting translation-unit <a.c>\nenter block 0\nraus()\nleave block 0 vla=(nil)\n"),
    case("missing input file", Q + ["nofile.c"], files={}, rc=1, stderr=fatal(7, "Could not open <nofile.c> for input")),
]

OUTPUT_FILES = [
    case("E file on a full disk", Q + ["-E", "a.c"], files={"a.c": "int x;\n", "a.i": Link("/dev/full")}, rc=1,
         stderr='>EOF\nerror 257 in line 1 of "a.c": could not flush output (disk full ?)\n1 error found!\n'),
    case("asm named after the input", Q + ["a.c"], created={"a.asm": None}),
    case("cut at the last dot even in a directory", Q + ["dir.x/file"], files={"dir.x/file": "int x;\n"},
         created={"dir.asm": None}),
    case("no dot at all", Q + ["file"], files={"file": "int x;\n"}, created={"file.asm": None}),
    case("o is used unchanged", Q + ["-o=out", "a.c"], created={"out": None}, absent=["a.asm"]),
    case("noasm writes nothing", Q + ["-noasm", "a.c"], absent=["a.asm"]),
    case("unwritable output", Q + ["-o=nodir/x.s", "a.c"], rc=1, stderr="Couldn't open <nodir/x.s> for output!\n"),
    case("ic dumps", Q + ["-ic1", "-ic2", "a.c"], created={"a.ic1": "", "a.ic2": "", "a.asm": None}),
    case("ic dumps follow the input, not o", Q + ["-ic1", "-o=out.s", "src/m.c"], files={"src/m.c": "int x;\n"},
         created={"src/m.ic1": "", "out.s": None}),
    case("E file", Q + ["-E", "a.c"], created={"a.i": '\n#line 1 "a.c"\n int x ;'}),
    case("wpo writes a token object", Q + ["-wpo", "a.c"], created={"a.o": b"\0KELP^22)^[\x18aW"},
         absent=["a.asm"]),
    case("wpo takes several inputs", Q + ["-wpo", "-o=all.o", "a.c", "b.c"], files=TWO,
         created={"all.o": b"\0KELP^22)^[\x18aWg\r\x0b\x12gl\x10j^"}),
    case("cross-module bit takes several inputs", Q + ["-O=16385", "a.c", "b.c"], files=TWO, stderr="",
         created={"a.asm": None}),
    case("token object input", Q + ["t.o"], files={"t.o": b"\0KELP\x12\x34"}, created={"t.asm": None},
         stderr="warning 369: declaration expected\nwarning 369: declaration expected\n"),
    case("corrupted token object", Q + ["t.o"], files={"t.o": b"\0KELX"}, rc=1,
         stderr=" 300: corrupted special object\naborting...\n1 error found!\n"),
    case("truncated token object", Q + ["t.o"], files={"t.o": b"\0KE"}, rc=1,
         stderr=" 300: corrupted special object\naborting...\n1 error found!\n"),
    case("empty input", Q + ["e.c"], files={"e.c": ""}, created={"e.asm": None}),
    case("output name required without input", Q + ["-cmd=list"], files={"list": "a.c\n", "a.c": ""}, rc=1,
         stderr=fatal(374, "specification of output file required")),
    case("dump name required without input", Q + ["-noasm", "-ic1", "-cmd=list"],
         files={"list": "a.c\n", "a.c": ""}, rc=1, stderr=fatal(374, "specification of output file required")),
    case("noasm without dumps needs no name", Q + ["-noasm", "-cmd=list"], files={"list": "a.c\n", "a.c": ""}),
]

DEPENDENCIES = [
    case("dependency line from the input name", Q + ["-deps", "src/a.c"], files={"src/a.c": "int x;\n"},
         created={"src/a.dep": "src/a.o: src/a.c\n"}),
    case("input with a leading dot", Q + ["-deps", "./a.c"], created={"a.dep": ".o: ./a.c\n"}),
    case("depobj names the target", Q + ["-deps", "-depobj=obj/a.o", "a.c"], created={"a.dep": "obj/a.o: a.c\n"}),
    case("depfile names the file", Q + ["-deps", "-depfile=deps.mk", "a.c"], created={"deps.mk": "a.o: a.c\n"},
         absent=["a.dep"]),
    case("unwritable depfile loses the line only", Q + ["-deps", "-depfile=no/d.mk", "a.c"],
         stderr="Couldn't open <no/d.mk> for output!\n", created={"a.asm": None}),
    case("depfile is rewritten for every unit", Q + ["-O=16384", "-deps", "-depfile=d", "a.c", "b.c"], files=TWO,
         created={"d": "b.o: b.c\n"}),
    case("no deps without the flag", Q + ["-depobj=x", "a.c"], absent=["a.dep"]),
    # #line renames the file for diagnostics only: quoted includes are still
    # searched next to the file that was opened.
    case("quoted include after #line searches the real directory", Q + ["-deps", "src/a.c"],
         files={"src/a.c": '#line 1 "/nonexistent/x.c"\n#include "next.h"\nint y = N;\n',
                "src/next.h": '#line 7 "elsewhere/y.h"\n#include "sub/last.h"\n#define N M\n',
                "src/sub/last.h": "#define M 1\n"},
         created={"src/a.dep": "src/a.o: src/a.c src/next.h src/sub/last.h\n"}),
    case("#line name is the presumed name of diagnostics", Q + ["src/a.c"],
         files={"src/a.c": '#line 5 "/nonexistent/x.c"\n#include "gone.h"\n'}, rc=1,
         stderr='>#include "gone.h"\nerror 248 in line 5 of "/nonexistent/x.c": file \'gone.h\' not found\n'
                "1 error found!\n"),
]

COMMAND_FILE = [
    case("command file names inputs", Q + ["-O=16384", "-o=out.s", "-debug=1", "-cmd=list"],
         files={"list": '  "a.c"\n\tb.c"\n', **TWO},
         stdout="starting translation-unit <a.c>\nenter block 0\nstarting translation-unit <b.c>\nenter block 0\nfirst optimizing\n"
                "determining used objects\ngenerating external functions:\ngenerating vars:\nraus()\nleave block 0 vla=(nil)\n"),
    case("empty line ends the list", Q + ["-O=16384", "-o=out.s", "-debug=1", "-cmd=list"],
         files={"list": "a.c\n\nb.c\n", **TWO},
         stdout_re=r"\Astarting translation-unit <a.c>\nenter block 0\nfirst optimizing\n"),
    case("command-line inputs come first", Q + ["-O=16384", "-debug=1", "-cmd=list", "b.c"],
         files={"list": "a.c", **TWO},
         stdout_re=r"\Astarting translation-unit <b.c>\nenter block 0\nstarting translation-unit <a.c>\nenter block 0\nfirst"),
    case("one unit outside cross-module mode", Q + ["-o=out.s", "-debug=1", "-cmd=list"],
         files={"list": "a.c\nb.c\n", **TWO}, stdout="starting translation-unit <a.c>\nenter block 0\nraus()\nleave block 0 vla=(nil)\n"),
    case("missing command file", Q + ["-cmd=nolist", "a.c"], rc=1, stderr=fatal(7, "Could not open <nolist> for input")),
    case("missing file in the command file", Q + ["-o=o.s", "-cmd=list"], files={"list": "gone.c\n"}, rc=1,
         stderr=fatal(7, "Could not open <gone.c> for input")),
    case("wpo stops after the units", Q + ["-wpo", "-debug=1", "a.c", "b.c"], files=TWO,
         stdout="starting translation-unit <a.c>\nenter block 0\nstarting translation-unit <b.c>\nenter block 0\nraus()\nleave block 0 vla=(nil)\n"),
    case("noasm skips generation traces", Q + ["-O=16384", "-noasm", "-debug=1025", "a.c"],
         stdout="starting translation-unit <a.c>\nenter block 0\nfirst optimizing\ndetermining used objects\ngenerating vars:\n"
                "raus()\nleave block 0 vla=(nil)\n"),
    case("static function trace", Q + ["-O=16384", "-debug=1024", "a.c"],
         stdout="generating static functions\nraus()\n"),
]

def clash(path):
    return f"Couldn't open <{path}> for output: it is an input file!\n"


FULL = '>EOF\nerror 257 in line 0 of "a.c": could not flush output (disk full ?)\n1 error found!\n'
KEPT = {"a.c": "int x;\n"}

# No output replaces an input, whatever its spelling; every write or close
# that fails is an error.
FILES_GUARD = [
    case("o names the input", Q + ["a.c", "-o=a.c"], rc=1, stderr=clash("a.c"), created=KEPT),
    case("o names the input another way", Q + ["a.c", "-o=./sub/../a.c"], files={"a.c": "int x;\n", "sub/k": ""},
         rc=1, stderr=clash("./sub/../a.c"), created=KEPT),
    case("o is a link to the input", Q + ["a.c", "-o=l.s"], files={"a.c": "int x;\n", "l.s": Link("a.c")},
         rc=1, stderr=clash("l.s"), created=KEPT),
    case("o names a missing input", Q + ["n.c", "-o=n.c"], files={}, rc=1, stderr=clash("n.c"), absent=["n.c"]),
    case("o names an input of the command file", Q + ["-o=a.c", "-cmd=list"], files={"list": "a.c\n", **KEPT},
         rc=1, stderr=clash("a.c"), created=KEPT),
    case("o names the command file", Q + ["-o=list", "-cmd=list"], files={"list": "a.c\n", **KEPT},
         rc=1, stderr=clash("list"), created={"list": "a.c\n"}),
    case("asm named after an asm input", Q + ["a.asm"], files={"a.asm": "int x;\n"}, rc=1, stderr=clash("a.asm"),
         created={"a.asm": "int x;\n"}),
    case("token object named after its input", Q + ["-wpo", "t.o"], files={"t.o": b"\0KELP\x12\x34"}, rc=1,
         stderr=clash("t.o"), created={"t.o": b"\0KELP\x12\x34"}),
    case("ic dump named after its input", Q + ["-ic1", "-o=x.s", "a.ic1"], files={"a.ic1": "int x;\n"}, rc=1,
         stderr=clash("a.ic1"), created={"a.ic1": "int x;\n"}),
    case("E file named after its input", Q + ["-E", "a.i"], files={"a.i": "int x;\n"}, rc=1, stderr=clash("a.i"),
         created={"a.i": "int x;\n"}),
    case("depfile names the input", Q + ["-deps", "-depfile=a.c", "a.c"], rc=1, stderr=clash("a.c"),
         created=KEPT),
    case("dependency file named after a later input", Q + ["-O=16384", "-deps", "a.c", "a.dep"],
         files={"a.c": "int x;\n", "a.dep": "int y;\n"}, rc=1, stderr=clash("a.dep"),
         created={"a.dep": "int y;\n"}),
    case("an output beside the input is fine", Q + ["a.c", "-o=./b.s"], created={"b.s": None, **KEPT}),
    case("device outputs are not inputs", Q + ["-noasm", "-E", "n.c"], files={"n.c": "", "n.i": Link("/dev/null")}),
    case("output on a full disk", Q + ["a.c", "-o=/dev/full"], rc=1, stderr=FULL),
    case("output that cannot take writes", Q + ["a.c", "-o=/proc/version"], rc=1, stderr=FULL),
    case("token object on a full disk", Q + ["-wpo", "a.c", "-o=/dev/full"], rc=1, stderr=FULL),
    case("ic dump on a full disk", Q + ["-ic1", "-ic2", "a.c"],
         files={"a.c": "int f(void) { return 1; }\n", "a.ic2": Link("/dev/full")}, rc=1,
         stderr=FULL, created={"a.ic1": None}),
    case("dependency file on a full disk", Q + ["-deps", "-depfile=/dev/full", "a.c"], rc=1, stderr=FULL),
    case("later errors are counted again", Q + ["a.c", "-o=/dev/full"], files={"a.c": "int x = y;\n"}, rc=1,
         stderr_re=r"error 82 .*\n1 error found!\n>EOF\nerror 257 .*\n2 errors found!\n\Z"),
    case("directory input", Q + ["d.c"], files={"d.c/k": ""}, rc=1,
         stderr="<d.c> is a directory\n" + fatal(7, "Could not open <d.c> for input")),
]

GROUPS = {
    "options": OPTIONS,
    "output_files": OUTPUT_FILES,
    "dependencies": DEPENDENCIES,
    "command_file": COMMAND_FILE,
    "files_guard": FILES_GUARD,
    "limits": LIMITS,
}
