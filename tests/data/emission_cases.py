"""Static data written by kelp for small translation units, grouped; run_emission.py
runs one group.

A case: name, source (the text of t.c), opts (further kelp options), data (the
assembly expected before the zero-page declarations that end every unit),
stderr (default empty) and assemble (default True: kas must accept the output).
"""


def case(name, source, data, opts=(), **kw):
    return dict(name=name, source=source, data=data, opts=list(opts), **kw)


def obj(name, section, body, label=None):
    """The head of an external object (label None) or a static one, and its items."""
    if label is None:
        return f"\tglobal\t_{name}\n\tsection\t{section}\n_{name}:\n" + body
    return f"\tsection\t{section}\nl{label}:\n" + body


def own(kind, distance, name, label, attributes):
    return f'"DONTMERGE_{kind}.{distance}.{name}.{label}","{attributes}"'


SECTIONS = [
    case("empty unit writes only the zero-page declarations", "int declared_only(void);\n", ""),
    case("static const array goes to rodata", "static const int a[] = {1, -1};\n",
         obj("a", own("rodata", "near", "a", 1, "adr"), "\tdw\t1\n\tdw\t-1\n", label=1)),
    case("const-in-data moves it to data", "static const int a[] = {1, -1};\n",
         obj("a", own("data", "near", "a", 1, "adrw"), "\tdw\t1\n\tdw\t-1\n", label=1), opts=["-const-in-data"]),
    case("uninitialized external long", "long x;\n", obj("x", own("bss", "near", "x", 0, "aurw"), "\treserve\t4\n")),
    case("std-syntax writes space", "long x;\n", obj("x", own("bss", "near", "x", 0, "aurw"), "\tspace\t4\n"),
         opts=["-std-syntax"]),
    case("near threshold", "char big[9];\nchar small[8];\n",
         obj("big", own("bss", "far", "big", 0, "aurw"), "\treserve\t9\n") +
         obj("small", own("bss", "near", "small", 0, "aurw"), "\treserve\t8\n")),
    case("near threshold off", "char small[8];\n", obj("small", own("bss", "far", "small", 0, "aurw"),
                                                       "\treserve\t8\n"), opts=["-near-threshold=0"]),
    case("huge model", "char big[9] = {1};\n",
         obj("big", own("data", "huge", "big", 0, "adrw"), "\tdb\t1\n\treserve\t8\n"), opts=["-mhuge"]),
    case("no-near-const", "const char k[2] = {1, 2};\n",
         obj("k", own("rodata", "far", "k", 0, "adr"), "\tdb\t1\n\tdb\t2\n"), opts=["-no-near-const"]),
    case("zero-page objects", "__zpage int z;\nstatic __zpage char c = 1;\n",
         "\tglobal\t_z\n\tzpage\t_z\n\tsection\tzpage,\"adrwz\"\n_z:\n\treserve\t2\n"
         "\tzpage\tl1\n\tsection\tzpage,\"adrwz\"\nl1:\n\tdb\t1\n"),
    case("iigs puts near static data in the zero page", "static int s = 3;\nint e = 4;\n",
         obj("e", own("data", "near", "e", 0, "adrw"), "\tdw\t4\n") +
         obj("s", own("zpage", "near", "s", 1, "adrwz"), "\tdw\t3\n", label=1), opts=["-mtiny", "-iigs"]),
    case("pragma section until default",
         "#pragma section fast\nint a = 1;\n#pragma section default\nint c = 2;\n",
         obj("a", '"fast"', "\tdw\t1\n") + obj("c", own("data", "near", "c", 0, "adrw"), "\tdw\t2\n")),
    case("section macro", "__section(mine) int b = 2;\n", obj("b", "mine", "\tdw\t2\n")),
    case("universal character names in names and sections",
         "int caf\\u00e9 = 1;\nint *\\U0001F600p = &caf\\u00e9;\nstatic int s\\u00C9 = 2;\nint *q = &s\\u00C9;\n",
         obj("caf.u00e9", own("data", "near", "caf.u00e9", 0, "adrw"), "\tdw\t1\n") +
         obj(".U0001f600p", own("data", "near", ".U0001f600p", 0, "adrw"), "\tdd\t_caf.u00e9\n") +
         obj("q", own("data", "near", "q", 0, "adrw"), "\tdd\tl1\n") +
         obj("s", own("data", "near", "s.u00c9", 1, "adrw"), "\tdw\t2\n", label=1)),
]

ITEMS = [
    case("integer items",
         "char c = -1; unsigned char uc = 255; short s = -32768; unsigned u = 65535u;\n"
         "long l = -70000; unsigned long ul = 4294967295ul; long long ll = -5000000000;\n",
         obj("c", own("data", "near", "c", 0, "adrw"), "\tdb\t-1\n") +
         obj("uc", own("data", "near", "uc", 0, "adrw"), "\tdb\t255\n") +
         obj("s", own("data", "near", "s", 0, "adrw"), "\tdw\t-32768\n") +
         obj("u", own("data", "near", "u", 0, "adrw"), "\tdw\t65535\n") +
         obj("l", own("data", "near", "l", 0, "adrw"), "\tdd\t-70000\n") +
         obj("ul", own("data", "near", "ul", 0, "adrw"), "\tdd\t4294967295\n") +
         obj("ll", own("data", "near", "ll", 0, "adrw"), "\tdq\t-5000000000\n")),
    # 1.0 is 80 40 00 00, -1.0 80 c0 00 00, 0.5 7f 40 00 00 in the default format.
    case("floating items", "float f = 1.0f; double d = -1.0; long double ld = 0.5;\n",
         obj("f", own("data", "near", "f", 0, "adrw"), "\tdd\t16512\n") +
         obj("d", own("data", "near", "d", 0, "adrw"), "\tdd\t49280\n") +
         obj("ld", own("data", "near", "ld", 0, "adrw"), "\tdd\t16511\n")),
    case("msfp4 items", "float f = 1.0f; double d = -1.0;\n",
         obj("f", own("data", "near", "f", 0, "adrw"), "\tdd\t129\n") +
         obj("d", own("data", "near", "d", 0, "adrw"), "\tdd\t32897\n"), opts=["-msfp4"]),
    case("ieee items are words", "float f = 1.0f; double d = -2.0; long double ld = 1.5;\n",
         obj("f", own("data", "near", "f", 0, "adrw"), "\tdw\t0x0000,0x3f80\n") +
         obj("d", own("data", "near", "d", 0, "adrw"), "\tdw\t0x0000,0x0000,0x0000,0xc000\n") +
         obj("ld", own("data", "near", "ld", 0, "adrw"), "\tdw\t0x0000,0x0000,0x0000,0x3ff8\n"), opts=["-ieee"]),
    case("strings and zero fill", "char s[] = \"ab\"; char t[2] = \"ab\"; int z[3] = {[1] = 5};\n",
         obj("s", own("data", "near", "s", 0, "adrw"), "\tdb\t97\n\tdb\t98\n\tdb\t0\n") +
         obj("t", own("data", "near", "t", 0, "adrw"), "\tdb\t97\n\tdb\t98\n") +
         obj("z", own("data", "near", "z", 0, "adrw"), "\treserve\t2\n\tdw\t5\n\treserve\t2\n")),
    case("structure with an address and padding",
         "int v; struct { char c; int *p; long l; } r = { 'x', &v + 1 };\n",
         obj("r", own("data", "far", "r", 0, "adrw"), "\tdb\t120\n\tdd\t2+_v\n\treserve\t4\n") +
         obj("v", own("bss", "near", "v", 0, "aurw"), "\treserve\t2\n")),
    case("string literal address", "char *p = \"hi\";\n",
         obj("p", own("data", "near", "p", 0, "adrw"), "\tdd\tl1\n") +
         obj("", own("rodata", "near", "", 1, "adr"), "\tdb\t104\n\tdb\t105\n\tdb\t0\n", label=1)),
    case("three-byte pointers", "int v; int *p = &v;\n",
         obj("p", own("data", "near", "p", 0, "adrw"), "\taddr\t_v\n") +
         obj("v", own("bss", "near", "v", 0, "aurw"), "\treserve\t2\n"), opts=["-ptr24"]),
    case("near pointers", "int v[20]; int *p = &v[19];\n",
         obj("p", own("data", "near", "p", 0, "adrw"), "\tdw\t38+_v\n") +
         obj("v", own("bss", "near", "v", 0, "aurw"), "\treserve\t40\n"), opts=["-mtiny"]),
    case("addresses of far objects", "char big[20]; char *q = &big[3]; int f(void); int (*fp)(void) = f;\n",
         obj("q", own("data", "near", "q", 0, "adrw"), "\tdd\t>3+_big\n") +
         obj("fp", own("data", "near", "fp", 0, "adrw"), "\tdd\t>_f\n") +
         obj("big", own("bss", "far", "big", 0, "aurw"), "\treserve\t20\n") + "\tglobal\t_f\n"),
    case("used external declarations", "extern int e; int *pe = &e; extern int unused;\n",
         obj("pe", own("data", "near", "pe", 0, "adrw"), "\tdd\t_e\n") + "\tglobal\t_e\n"),
]

GROUPS = {"sections": SECTIONS, "items": ITEMS}
