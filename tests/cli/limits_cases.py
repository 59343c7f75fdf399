"""Hostile nesting: generated inputs far deeper than any program nests, each
ending with its message and exit status 1 (never a crash), and inputs just
inside the limits that still compile.  Used by cli_cases.py as group
"limits"."""

Q = ["-quiet"]
MAIN = "int main(void) { return 0; }\n"


def deep(name, text, number, levels):
    """A case whose input ends the run with a nesting message."""
    return dict(name=name, args=Q + ["a.c"], files={"a.c": text}, rc=1,
                stderr_re=r"error %d in line \d+ of \"a.c\": expression nested too deeply "
                          r"\(%d levels of parentheses\)\naborting" % (number, levels))


def fine(name, text):
    return dict(name=name, args=Q + ["a.c"], files={"a.c": text}, rc=0, stderr="")


def blocks(name, text, depth):
    return dict(name=name, args=Q + ["a.c"], files={"a.c": text}, rc=1,
                stderr_re=r"error 9 in line 1 of \"a.c\": too many \(%d\) nested blocks\naborting" % depth)


def in_main(expression, declarations="int x = 0, *p = 0;"):
    return "int main(void) { %s return %s; }\n" % (declarations, expression)


N = 100000
# Parentheses, conditionals and unary chains in expressions stop at this many levels
# (the parser counts several frames for each, and the sanitizer builds need the room).
EXPRESSION_LEVELS = 1500
# The same for #if expressions.
IF_LEVELS = 1500

LIMITS = [
    # #if expressions
    deep("#if parentheses", "#if " + "(" * 30000 + "1" + ")" * 30000 + "\n#endif\n" + MAIN, 393, IF_LEVELS),
    deep("#if conditionals", "#if " + "1?" * N + "1" + ":1" * N + "\n#endif\n" + MAIN, 393, IF_LEVELS),
    deep("#if unary operators", "#if " + "!" * N + "1\n#endif\n" + MAIN, 393, IF_LEVELS),
    deep("#if mixed", "#if " + "(1+~(" * 2000 + "1" + "))" * 2000 + "\n#endif\n" + MAIN, 393, IF_LEVELS),
    fine("#if just inside", "#if " + "(" * (IF_LEVELS - 1) + "1" + ")" * (IF_LEVELS - 1) + "\n#endif\n"
         "#if " + "1?" * (IF_LEVELS - 1) + "1" + ":0" * (IF_LEVELS - 1) + "\n#endif\n" + MAIN),
    # macro calls nested in arguments
    deep("nested macro arguments", "#define F(x) x\nint a = " + "F(" * 10000 + "1" + ")" * 10000 + ";\n" + MAIN,
         393, 200),
    fine("macro arguments just inside", "#define F(x) x\nint a = " + "F(" * 199 + "1" + ")" * 199 + ";\n" + MAIN),
    # declarators
    deep("array dimensions", "int x" + "[1]" * N + ";\n" + MAIN, 392, 3000),
    deep("pointer levels", "int " + "*" * N + "x;\n" + MAIN, 392, 3000),
    deep("parenthesized pointers", "int " + "(*" * N + "x" + ")" * N + ";\n" + MAIN, 392, 3000),
    deep("function levels", "int f" + "()" * N + ";\n" + MAIN, 392, 3000),
    deep("typedef chain", "typedef int T0;\n" + "".join("typedef T%d T%d[1];\n" % (i, i + 1) for i in range(3100))
         + MAIN, 392, 3000),
    fine("declarators just inside", "int x" + "[1]" * 2999 + ";\nint " + "*" * 2999 + "p;\nint "
         + "(" * N + "y" + ")" * N + ";\n"
         + in_main("sizeof x + (&x" + "[0]" * 1000 + " != 0) + (" + "*" * 1000 + "p != 0)", "")),
    # expressions and statements
    deep("parentheses", in_main("(" * N + "x" + ")" * N), 392, EXPRESSION_LEVELS),
    deep("conditionals", in_main("x?" * N + "x" + ":x" * N), 392, EXPRESSION_LEVELS),
    deep("casts", in_main("(int)" * N + "x"), 392, EXPRESSION_LEVELS),
    deep("negations", in_main("- " * N + "x"), 392, EXPRESSION_LEVELS),
    deep("logical nots", in_main("!" * N + "x"), 392, EXPRESSION_LEVELS),
    deep("dereferences", in_main("*" * N + "p"), 392, EXPRESSION_LEVELS),
    deep("sizeof chain", in_main("sizeof " * N + "x"), 392, EXPRESSION_LEVELS),
    deep("assignments", in_main("x=" * N + "x"), 392, EXPRESSION_LEVELS),
    # left-nested operators are no nesting: long chains compile
    fine("comparison chain", in_main("x" + "==x" * 50000)),
    fine("mixed comparison chain", in_main("x" + "<x!=x>=x" * 20000)),
    fine("comparison chain as condition",
         "int main(void) { int x = 0; if (x" + "<x==x" * 20000 + ") return 1; return 0; }\n"),
    fine("bitwise and shift chain", in_main("x" + "|x^x&x<<x>>x" * 10000)),
    fine("comma chain", in_main("(x" + ",x" * 50000 + ")")),
    dict(name="optimized comparison chain", args=Q + ["-O=16383", "a.c"],
         files={"a.c": in_main("x" + "==x" * 1000)}, rc=0,
         stderr='warning 172 in function "main": would need more than 30 optimizer passes for best results\n'),
    blocks("nested statements", "int main(void) { int a = 0; " + "if (a) " * N + "; return 0; }\n", 4001),
    blocks("compound statements", "int main(void) {" + "{" * N + "}" * N + "return 0; }\n", 127),
    blocks("struct definitions", "struct s0 {" + "struct {" * N + "int x;" + "} m;" * N + "} v;\n" + MAIN, 127),
    blocks("parameter lists", "int f" + "(int (*)" * N + "(void)" + ")" * N + ";\n" + MAIN, 127),
]
