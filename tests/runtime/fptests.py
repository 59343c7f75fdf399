#!/usr/bin/env python3
"""Checks the floating runtimes of the ieee, msfp4 and oldfp configurations on ksim
against the exact models of fpformats.py (IEEE single and double, msfp4) and flt32.py
(the default format under oldfp):

  fptests.py --bindir DIR --group G [--sc] [--cycles] [--quiet]

Groups: ieee.arith, ieee.cmp (the load/operate/store interface), ieee.conv,
ieee.oldfp.conv, ieee.msfp4.conv, msfp4.arith, msfp4.conv, msfp4.oldfp, oldfp (the
conversions and arithmetic routines called like the compiler calls them in each
configuration).

For every operand set the program fills the zero page $00-$4F with a pattern, puts
the arguments in place, calls, and prints the results, a check of the zero-page
registers the routine must keep (all of them for the ieee interface; r0-r27 less the
result registers otherwise), of D and of the stack pointer, and the cycles.
"""

import argparse
import itertools
import os
import random
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import flt32  # noqa: E402
import fpformats as fp  # noqa: E402
import harness  # noqa: E402
from fpformats import DOUBLE, MSFP4, SINGLE  # noqa: E402

PATTERN = 0xA55A
ZERO_PAGE_WORDS = 40            # $00-$4F: r0-r31 and btmp0-btmp3


def mask(bits):
    return (1 << bits) - 1


# ----------------------------------------------------------------------------------
# Operands.

def _ieee(value, fmt):
    return fp.encode(Fraction(value), fmt)


def ieee_edges(fmt):
    """Zeros, one, halves, values that round (0.1, 1/3), the ends of the mantissa, the
    smallest and largest normals and subnormals, infinities and NaNs."""
    top = 1 << (fmt.bits - 1)
    frac_bits = fmt.precision - 1
    exp_all = mask(fmt.exp_bits) << frac_bits
    smallest_normal = 1 << frac_bits
    largest = exp_all - 1
    values = {0, top, _ieee(1, fmt), _ieee(-1, fmt), _ieee(Fraction(1, 2), fmt),
              _ieee(3, fmt), _ieee(-3, fmt), _ieee(Fraction(1, 10), fmt),
              _ieee(-Fraction(1, 3), fmt), _ieee(1 + Fraction(1, 2 ** frac_bits), fmt),
              _ieee(2 - Fraction(1, 2 ** frac_bits), fmt), _ieee(10 ** 10, fmt),
              smallest_normal, smallest_normal | top, largest, largest | top,
              1, 1 | top, 3, smallest_normal - 1, exp_all, exp_all | top,
              exp_all | 1 << (frac_bits - 1), exp_all | 1,
              _ieee(Fraction(1, 2 ** fmt.precision), fmt),       # half a unit of 1: ties
              _ieee(Fraction(3, 2 ** fmt.precision), fmt)}
    return sorted(values)


def ms_edges():
    return sorted({0, fp.ms_encode(Fraction(1)), fp.ms_encode(Fraction(-1)),
                   fp.ms_encode(Fraction(1, 2)), fp.ms_encode(Fraction(3)),
                   fp.ms_encode(Fraction(1, 10)), fp.ms_encode(-Fraction(1, 3)),
                   fp.ms_encode(Fraction(10 ** 10)), fp.ms_encode(fp.MS_LARGEST),
                   fp.ms_encode(-fp.MS_LARGEST), fp.ms_pack(1, 0x800000, False),
                   fp.ms_pack(1, 0x800001, True), fp.ms_pack(2, 0xFFFFFF, False),
                   fp.ms_pack(128, 0xFFFFFF, False), fp.ms_pack(129, 0x800001, False),
                   fp.ms_encode(Fraction(1, 2 ** 24)), fp.ms_encode(Fraction(3, 2 ** 24)),
                   fp.ms_encode(1 + Fraction(1, 2 ** 23))})


def random_pattern(rng, fmt, low=-30, high=30):
    """A random sign and mantissa, the exponent from [low, high] (clipped)."""
    if not fmt.ieee:
        e = min(max(rng.randint(low, high), -127), 127)
        return fp.ms_pack(e + 128, rng.randrange(1 << 23, 1 << 24), rng.random() < 0.5)
    frac_bits = fmt.precision - 1
    e = min(max(rng.randint(low, high), -fmt.bias), fmt.bias)
    biased = e + fmt.bias
    return ((rng.random() < 0.5) << (fmt.bits - 1)) | biased << frac_bits | rng.getrandbits(frac_bits)


def exponent(bits, fmt):
    if not fmt.ieee:
        return (bits & 0xFF) - 128
    return (bits >> (fmt.precision - 1) & mask(fmt.exp_bits)) - fmt.bias


def neighbour(bits, steps, fmt):
    """A pattern steps units in the last place away (same sign)."""
    if not fmt.ieee:
        return fp.ms_encode(fp.ms_decode(bits) * (1 + Fraction(steps, 1 << 23)))
    top = 1 << (fmt.bits - 1)
    magnitude = (bits & (top - 1)) + steps
    return (bits & top) | max(0, min(magnitude, (mask(fmt.exp_bits) << (fmt.precision - 1)) - 1))


def negate(bits, fmt):
    if not fmt.ieee:
        return bits ^ 0x8000 if bits & 0xFF else 0
    return bits ^ 1 << (fmt.bits - 1)


def random_pair(rng, fmt):
    """Independent operands, close exponents, nearly cancelling or equal ones, and
    exponents anywhere in the range (overflow, underflow, subnormal results)."""
    span = fmt.bias + 1 if fmt.ieee else 127
    a = random_pattern(rng, fmt)
    kind = rng.randrange(6)
    if kind == 0:
        b = random_pattern(rng, fmt)
    elif kind == 1:
        e = exponent(a, fmt) + rng.randint(-2, 2)
        b = random_pattern(rng, fmt, e, e)
    elif kind == 2:
        b = neighbour(a, rng.randint(-3, 3), fmt)
        b = b if rng.random() < 0.5 else negate(b, fmt)
    elif kind == 3:
        b = a
    elif kind == 4:
        e = exponent(a, fmt) + rng.randint(-fmt.precision - 3, fmt.precision + 3)
        b = random_pattern(rng, fmt, e, e)
    else:
        a = random_pattern(rng, fmt, -span, span)
        b = random_pattern(rng, fmt, -span, span)
    return a, b


def conversion_edges(fmt):
    """Values around the integer types' limits."""
    values = [0.999, -0.999, 1.5, -1.5, 255.75, 32767, 32767.5, -32767.5, 32768, -32768,
              -32768.5, -32769, 65535, 65535.99, 65536, -65536, 2 ** 31 - 128, 2 ** 31,
              -2 ** 31, -2 ** 31 - 256, 2 ** 32 - 256, 2 ** 32, -2 ** 32, 1e20, -1e20,
              12345.678, -98765.4321, 2 ** 31 - 0.5, 2 ** 32 - 0.5, -2 ** 31 - 0.5]
    return sorted({fp.encode(Fraction(v), fmt) for v in values})


# ----------------------------------------------------------------------------------
# Test descriptions.

@dataclass
class Arg:
    place: str          # "r0" (a zero-page register), "btmp0", "a", "ax", "stack", or
                        # "mem" (an ieee interface operand)
    bits: int
    fmt: object = None  # a floating format (fpformats.Format or "flt32"), None: integer
    is_signed: bool = False


@dataclass
class Case:
    name: str           # the routine called (or the interface operation, below)
    args: list
    result: str         # "a16", "ax", "btmp", "r0" (32 bits), "r0q" (64), "flags"
    reference: object
    group: str
    interface: str = ""     # ieee interface: the operation suffix ("adds", "cmpd", ...)
    random_count: int = 300
    keep_all: bool = False  # the whole zero page must be kept
    msfp4_flags: bool = False
    extra: list = field(default_factory=list)
    wide: bool = False      # a 64-bit integer conversion: operands up to 2^66


def show_arg(arg, value):
    if arg.fmt == "flt32":
        return flt32.show(value)
    if arg.fmt is not None:
        return fp.show(value, arg.fmt)
    return f"${value:X}"


def integer_operands(arg, rng, count):
    """The limits, values that round when converted to a 4-byte float (2^24 + 1,
    2^24 + 3: ties), and random values of several widths."""
    values = {0, 1, 2, 3, 7, mask(arg.bits), mask(arg.bits) - 1, 1 << (arg.bits - 1),
              (1 << (arg.bits - 1)) - 1, (1 << (arg.bits - 1)) + 1}
    values |= {v & mask(arg.bits) for v in (0x1000001, 0x1000003, 0xFFFFFF80, 0x7FFFFFC0,
                                            0x7FFFFF40)}
    sets = [(v,) for v in sorted(values)]
    for _ in range(count):
        width = rng.choice([arg.bits, arg.bits, arg.bits // 2, 5])
        sets.append((rng.getrandbits(width) * rng.choice([1, -1]) & mask(arg.bits),))
    return sets


# Values around the limits of the 64-bit types.
WIDE_EDGES = [2 ** 53, 2 ** 53 + 1, 2 ** 62, 2 ** 63 - 2 ** 40, 2 ** 63, -2 ** 63,
              -2 ** 63 - 2 ** 40, 2 ** 64 - 2 ** 40, 2 ** 64, -2 ** 64, 2 ** 70, 1e30, -1e30,
              123456789012.75, -987654321098.5]


def float_operands(fmt, rng, count, wide=False):
    """One floating operand: the edges, the integer limits, and random values mostly
    around the integer ranges (up to 2^66 for the 64-bit conversions)."""
    edges = (ieee_edges(fmt) if fmt.ieee else ms_edges()) + conversion_edges(fmt)
    if wide:
        edges += [fp.encode(Fraction(v), fmt) for v in WIDE_EDGES]
    span = fmt.bias if fmt.ieee else 127
    sets = [(v,) for v in sorted(set(edges))]
    for _ in range(count):
        low, high = (-3, 66 if wide else 34) if rng.random() < 0.8 else (-span, span)
        sets.append((random_pattern(rng, fmt, low, high),))
    return sets


def flt32_operands(case, rng):
    """The default format's unary operands of harness.py, with the 64-bit limits and
    random magnitudes up to 2^66 for the 64-bit conversions."""
    sets = harness.float_operand_sets(case, rng)
    if case.wide:
        sets += [(flt32.encode(Fraction(v)),) for v in WIDE_EDGES]
        sets += [(harness.random_float(rng, 30, 66),) for _ in range(case.random_count // 2)]
    return sets


def operand_sets(case, rng):
    fmt = case.args[0].fmt
    if fmt == "flt32":
        return flt32_operands(case, rng)
    if len(case.args) == 2:
        edges = ieee_edges(fmt) if fmt.ieee else ms_edges()
        sets = list(itertools.product(edges, edges))
        return sets + [random_pair(rng, fmt) for _ in range(case.random_count)]
    if fmt is None:
        return integer_operands(case.args[0], rng, case.random_count)
    return float_operands(fmt, rng, case.random_count, case.wide)


# ----------------------------------------------------------------------------------
# The programs.

def _words(value, bits):
    return [(value >> (16 * i)) & 0xFFFF for i in range(max(1, bits // 16))]


RESULT_REGS = {"r0": range(0, 2), "r0q": range(0, 4)}     # zero-page words


def _protected_words(case):
    """The zero-page words (index k = bytes 2k, 2k+1) the routine must keep."""
    if case.keep_all:
        return list(range(ZERO_PAGE_WORDS))
    skip = set(RESULT_REGS.get(case.result, ()))
    return [k for k in range(28) if k not in skip]


def _fill_and_check():
    fill = ["fill:", "\tldx\t#0", f"\tlda\t#${PATTERN:04X}", "@loop:", "\tsta\t0,x",
            "\tsta\texpected,x", "\tclc", "\tadc\t#$0101", "\tinx", "\tinx",
            f"\tcpx\t#{2 * ZERO_PAGE_WORDS}", "\tbcc\t@loop", "\trts", ""]
    check = ["check:", "\tlda\tsaw_s", "\tcmp\tstack", "\tbne\t@s", "\tlda\tsaw_d", "\tbne\t@d",
             "\tldx\t#0", "@loop:", "\tlda\tprotect,x", "\tbeq\t@next", "\tlda\t0,x",
             "\tcmp\texpected,x", "\tbne\t@r", "@next:", "\tinx", "\tinx",
             f"\tcpx\t#{2 * ZERO_PAGE_WORDS}", "\tbcc\t@loop", "\tlda\t#'P'", "\twdm\t$01",
             "\trts", "@r:", "\tlda\t#'R'", "\twdm\t$01", "\ttxa", "\tlsr\ta", "\tjsr\tputhex",
             "\trts", "@s:", "\tlda\t#'S'", "\twdm\t$01", "\trts", "@d:", "\tlda\t#'D'",
             "\twdm\t$01", "\trts", ""]
    puthex = ["puthex:", "\tsta\thex", "\tldy\t#4", "@digit:", "\tlda\thex", "\txba",
              "\tlsr\ta", "\tlsr\ta", "\tlsr\ta", "\tlsr\ta", "\tand\t#$0F", "\ttax",
              "\tlda\thexdigits,x", "\twdm\t$01", "\tasl\thex", "\tasl\thex", "\tasl\thex",
              "\tasl\thex", "\tdey", "\tbne\t@digit", "\trts", ""]
    return fill + check + puthex


def _record(case, values):
    words = []
    for arg, value in zip(case.args, values):
        words += _words(value, arg.bits)
    return words


def _offsets(case):
    offsets, offset = [], 0
    for arg in case.args:
        offsets.append(offset)
        offset += 2 * max(1, arg.bits // 16)
    return offsets, offset


# After the call: A, X, the flags, S and D are recorded, then D is reset to 0.
AFTER = ["\tsta\tresa", "\tstx\tresx", "\tphp", "\tsep\t#$20", "\ta8", "\tpla", "\tsta\tresp",
         "\trep\t#$20", "\ta16", "\ttsc", "\tsta\tsaw_s", "\ttdc", "\tsta\tsaw_d", "\tpea\t#0",
         "\tpld", "\twdm\t$07", "\tsec", "\tsbc\tstart", "\tsta\tdelta"]


def _call_code(case, call):
    """One operand set (X = the record's offset in the far table `cases`): the
    routine called like the compiler calls it."""
    offsets, _ = _offsets(case)
    lines = []
    pushed = 0
    for arg, off in reversed(list(zip(case.args, offsets))):
        if arg.place != "stack":
            continue
        for w in reversed(range(max(1, arg.bits // 16))):
            lines += [f"\tlda\t>cases+{off + 2 * w},x", "\tpha"]
            pushed += 2
    for arg, off in zip(case.args, offsets):
        if arg.place.startswith("r") or arg.place.startswith("btmp"):
            base = int(arg.place[1:]) * 2 if arg.place.startswith("r") else \
                64 + 4 * int(arg.place[4:])
            for w in range(max(1, arg.bits // 16)):
                lines += [f"\tlda\t>cases+{off + 2 * w},x", f"\tsta\t{base + 2 * w}",
                          f"\tsta\texpected+{base + 2 * w}"]
    lines += ["\ttsc", "\tsta\tstack", "\twdm\t$07", "\tsta\tstart", "\tldx\tcur"]
    a_args = [(arg, off) for arg, off in zip(case.args, offsets) if arg.place in ("a", "ax")]
    if a_args:
        arg, off = a_args[0]
        if arg.place == "ax":
            lines += [f"\tlda\t>cases+{off + 2},x", "\ttay", f"\tlda\t>cases+{off},x", "\ttyx"]
        else:
            lines += [f"\tlda\t>cases+{off},x"]
    lines += [f"\t{call}\t{case.name}"] + AFTER + ["\tjsr\tcheck"]
    if pushed:
        lines += ["\ttsc", "\tclc", f"\tadc\t#{pushed}", "\ttcs"]
    return lines


def _interface_code(case, call, record):
    """The ieee interface: load the first operand (the second for a comparison),
    operate with the other, store to `res`. The record's last word chooses where the
    second operand and the result live: 0 both in the far table and `res`, 1 the
    second operand in btmp2/btmp3, 2 the result in btmp0/btmp1, so that zero-page
    operands are covered."""
    op = case.interface
    width = 8 if op.endswith("d") else 4
    suffix = op[-1]
    variant = f">cases+{record - 2},x"
    lines = [f"\tlda\t{variant}", "\tcmp\t#1", "\tbne\tin_table"]
    for w in range(width // 2):
        lines += [f"\tlda\t>cases+{width + 2 * w},x", f"\tsta\tbtmp2+{2 * w}",
                  f"\tsta\texpected+{72 + 2 * w}"]
    lines += ["in_table:", "\ttsc", "\tsta\tstack", "\twdm\t$07", "\tsta\tstart", "\tldx\tcur"]

    def push(offset):
        return ["\tpea\t#^cases", "\ttxa", "\tclc", f"\tadc\t#<cases+{offset}", "\tpha"]

    if op.startswith("cmp"):
        lines += push(width) + [f"\t{call}\t___fload{suffix}", "\tldx\tcur"]
        lines += push(0) + [f"\t{call}\t___f{op}"] + AFTER
    else:
        lines += push(0) + [f"\t{call}\t___fload{suffix}", "\tldx\tcur",
                            f"\tlda\t{variant}", "\tcmp\t#1", "\tbne\tsecond_in_table",
                            "\tpea\t#0", "\tpea\t#btmp2", "\tbra\tsecond_pushed",
                            "second_in_table:"] + push(width)
        lines += ["second_pushed:", f"\t{call}\t___f{op}", "\tldx\tcur", f"\tlda\t{variant}",
                  "\tcmp\t#2", "\tbne\tresult_in_memory", "\tpea\t#0", "\tpea\t#btmp0",
                  "\tbra\tresult_pushed", "result_in_memory:", "\tpea\t#0", "\tpea\t#res",
                  "result_pushed:", f"\t{call}\t___fstore{suffix}"] + AFTER
        lines += ["\tldx\tcur", f"\tlda\t{variant}", "\tcmp\t#2", "\tbne\tresult_kept"]
        for w in range(width // 2):
            lines += [f"\tlda\tbtmp0+{2 * w}", f"\tsta\tres+{2 * w}",
                      f"\tlda\texpected+{64 + 2 * w}", f"\tsta\tbtmp0+{2 * w}"]
        lines += ["result_kept:"]
    return lines + ["\tjsr\tcheck"]


def _record_size(case):
    return _offsets(case)[1] + (2 if case.interface else 0)


def program(case, sets, sc=False):
    call = "jsr" if sc else "jsl"
    protect = set(_protected_words(case))
    record = _record_size(case)
    lines = ["; generated by tests/runtime/fptests.py", "\tzpage\t" + ",".join(
        f"r{i}" for i in range(32)) + ",btmp0,btmp1,btmp2,btmp3", ""]
    lines += ["\tsection\trodata.far.cases", "cases:"]
    for index, values in enumerate(sets):
        words = _record(case, values)
        if case.interface:
            words.append(0 if case.interface.startswith("cmp") else index % 3)
        lines.append("\tdw\t" + ",".join(f"${w:04X}" for w in words))
    lines += ["", "\tsection\trodata.near.consts", "hexdigits:",
              '\tdb\t"0123456789ABCDEF"', "protect:",
              "\tdw\t" + ",".join("1" if k in protect else "0" for k in range(ZERO_PAGE_WORDS)), ""]
    lines += ["\tsection\tbss.near.state", "cur:\treserve\t2", "stack:\treserve\t2",
              "saw_s:\treserve\t2", "saw_d:\treserve\t2", "start:\treserve\t2",
              "delta:\treserve\t2", "resa:\treserve\t2", "resx:\treserve\t2",
              "resp:\treserve\t2", "hex:\treserve\t2", "res:\treserve\t8",
              f"expected:\treserve\t{2 * ZERO_PAGE_WORDS}", ""]
    lines += ["\tsection\ttext.far.test", "\tglobal\t_main", "_main:", "\tstz\tcur",
              "next_case:", "\tlda\tcur", f"\tcmp\t#{record * len(sets)}", "\tbcc\tmore",
              "\tlda\t#0", "\twdm\t$04", "more:", "\tjsr\tfill", "\tldx\tcur"]
    if case.interface:
        lines += _interface_code(case, call, record)
    else:
        lines += _call_code(case, call)
    lines += ["\tjsr\tprint", "\tlda\tcur", "\tclc", f"\tadc\t#{record}", "\tsta\tcur",
              "\tjmp\tnext_case", ""]
    results = ["print:", "\tlda\t#' '", "\twdm\t$01", "\tlda\tresa", "\tjsr\tputhex",
               "\tlda\tresx", "\tjsr\tputhex"]
    for w in range(4):
        results += [f"\tlda\tr{w}", "\tjsr\tputhex"]
    for w in range(4):
        results += [f"\tlda\tbtmp0+{2 * w}", "\tjsr\tputhex"]
    for w in range(4):
        results += [f"\tlda\tres+{2 * w}", "\tjsr\tputhex"]
    results += ["\tlda\tresp", "\tjsr\tputhex", "\tlda\t#' '", "\twdm\t$01", "\tlda\tdelta",
                "\tjsr\tputhex", "\tlda\t#10", "\twdm\t$01", "\trts", ""]
    lines += results + _fill_and_check()
    return "\n".join(lines) + "\n"


def decode_line(line):
    check, regs, cycles = line.split(" ")
    words = [int(regs[i:i + 4], 16) for i in range(0, len(regs), 4)]
    return check, words, int(cycles, 16)


def actual(case, words):
    a, x = words[0], words[1]
    r0 = sum(w << (16 * i) for i, w in enumerate(words[2:6]))
    btmp = sum(w << (16 * i) for i, w in enumerate(words[6:10]))
    res = sum(w << (16 * i) for i, w in enumerate(words[10:14]))
    flags = words[14]
    if case.interface:
        if case.interface.startswith("cmp"):
            return _flag_result(flags)
        return res & mask(64 if case.interface.endswith("d") else 32)
    if case.msfp4_flags:
        return (a, _ms_flag_result(flags))
    return {"a16": a, "ax": a | x << 16, "btmp": btmp, "r0": r0 & mask(32), "r0q": r0}[case.result]


def _flag_result(p):
    z, n, v = bool(p & 0x02), bool(p & 0x80), bool(p & 0x40)
    return {(True, False, False): 0, (False, True, False): -1, (False, False, True): 1,
            (False, False, False): None}.get((z, n, v), ("bad flags", p))


def _ms_flag_result(p):
    """The branches the compiler writes after an msfp4 comparison: bmi less, beq
    equal, greater when neither."""
    z, n = bool(p & 0x02), bool(p & 0x80)
    return -1 if n and not z else (0 if z and not n else (1 if not z and not n else "bad"))


def run_case(case, bindir, workdir, sc=False):
    rng = random.Random(f"{case.group}-{case.name}")
    sets = operand_sets(case, rng)
    source = os.path.join(workdir, case.name.strip("_") + ".asm")
    image = source[:-4] + ".img"
    with open(source, "w") as f:
        f.write(program(case, sets, sc=sc))
    kd = [os.path.join(bindir, "kd"), "-o", image, source] + case.extra + (["-sc"] if sc else [])
    built = subprocess.run(kd, capture_output=True, text=True)
    if built.returncode != 0:
        return [f"kd failed: {built.stderr.strip()[:2000]}"], []
    ran = subprocess.run([os.path.join(bindir, "ksim"), "--max-cycles", "400000000", image],
                         capture_output=True, text=True)
    lines = ran.stdout.splitlines()
    if ran.returncode != 0:
        return [f"ksim status {ran.returncode}: {ran.stderr.strip()[:400]}"], []
    failures, cycles = [], []
    if len(lines) != len(sets):
        failures.append(f"{len(lines)} results for {len(sets)} operand sets")
    for values, line in zip(sets, lines):
        check, words, delta = decode_line(line)
        want = case.reference(*values)
        got = actual(case, words)
        operands = ", ".join(show_arg(arg, v) for arg, v in zip(case.args, values))
        label = case.interface or case.name
        if got != want:
            shown = f"${got:X}" if isinstance(got, int) else str(got)
            wanted = f"${want:X}" if isinstance(want, int) else str(want)
            failures.append(f"{label}({operands}) = {shown}, expected {wanted}")
        if check != "P":
            failures.append(f"{label}({operands}) did not preserve: {check}")
        cycles.append(delta)
    return failures, cycles


# ----------------------------------------------------------------------------------
# The tables.

def _fl(place, fmt):
    return Arg(place, fmt.bits if fmt != "flt32" else 32, fmt)


def _int(place, bits, is_signed):
    return Arg(place, bits, None, is_signed)


def _interface_cases():
    cases = []
    for fmt, suffix in ((SINGLE, "s"), (DOUBLE, "d")):
        for op, fn in (("add", fp.add), ("sub", fp.sub), ("mul", fp.mul), ("div", fp.div)):
            cases.append(Case(f"{op}{suffix}", [_fl("mem", fmt), _fl("mem", fmt)], "mem",
                              (lambda fn, f: lambda x, y: fn(x, y, f))(fn, fmt), "ieee.arith",
                              interface=f"{op}{suffix}", keep_all=True, extra=["-ieee"]))
        cases.append(Case(f"cmp{suffix}", [_fl("mem", fmt), _fl("mem", fmt)], "flags",
                          (lambda f: lambda x, y: fp.compare(x, y, f))(fmt), "ieee.cmp",
                          interface=f"cmp{suffix}", keep_all=True, extra=["-ieee"]))
    return cases


def _conversion_cases(group, extra, fmt, width, oldfp):
    """The conversions of one floating format (fmt, `width` the routine-name bits),
    with the argument places of the configuration."""
    cases = []
    msfp4 = not fmt.ieee
    float_arg = "stack" if oldfp else ("ax" if msfp4 else ("btmp0" if width == 64 else "r0"))
    long_arg = "stack" if oldfp else ("ax" if msfp4 else "r0")
    int_arg = "a" if msfp4 else "r0"
    result = ("r0q" if width == 64 else "r0") if oldfp else ("btmp" if width == 64 else "ax")
    for bits in (16, 32):
        for signed in (True, False):
            s = "s" if signed else "u"
            cases.append(Case(f"___flt{width}to{s}int{bits}", [_fl(float_arg, fmt)],
                              "a16" if bits == 16 else "ax",
                              (lambda b, s_: lambda x: fp.to_int(x, fmt, b, s_))(bits, signed),
                              group, extra=extra))
            cases.append(Case(f"___{s}int{bits}toflt{width}",
                              [_int(int_arg if bits == 16 else long_arg, bits, signed)], result,
                              (lambda b, s_: lambda v: fp.from_int(v, b, s_, fmt))(bits, signed),
                              group, extra=extra))
    return cases


def _ieee_msfp4_conversions():
    """ieee with msfp4: the format stays IEEE, the float conversions take their int
    argument in A and their long and float arguments in A/X."""
    cases = []
    extra = ["-ieee", "-msfp4"]
    for bits in (16, 32):
        for signed in (True, False):
            s = "s" if signed else "u"
            cases.append(Case(f"___flt32to{s}int{bits}", [_fl("ax", SINGLE)],
                              "a16" if bits == 16 else "ax",
                              (lambda b, s_: lambda x: fp.to_int(x, SINGLE, b, s_))(bits, signed),
                              "ieee.msfp4.conv", extra=extra))
            cases.append(Case(f"___{s}int{bits}toflt32",
                              [_int("a" if bits == 16 else "ax", bits, signed)], "ax",
                              (lambda b, s_: lambda v: fp.from_int(v, b, s_, SINGLE))(bits, signed),
                              "ieee.msfp4.conv", extra=extra))
    cases.append(Case("___flt32toflt64", [_fl("r0", SINGLE)], "btmp",
                      lambda x: fp.convert(x, SINGLE, DOUBLE), "ieee.msfp4.conv", extra=extra))
    return cases


def _ieee_conversions(oldfp=False):
    group = "ieee.oldfp.conv" if oldfp else "ieee.conv"
    extra = ["-ieee"] + (["-oldfp"] if oldfp else [])
    cases = _conversion_cases(group, extra, SINGLE, 32, oldfp)
    cases += _conversion_cases(group, extra, DOUBLE, 64, oldfp)
    single_arg = "stack" if oldfp else "r0"
    double_arg = "stack" if oldfp else "btmp0"
    cases.append(Case("___flt64toflt32", [_fl(double_arg, DOUBLE)], "r0" if oldfp else "ax",
                      lambda x: fp.convert(x, DOUBLE, SINGLE), group, extra=extra))
    cases.append(Case("___flt32toflt64", [_fl(single_arg, SINGLE)], "r0q" if oldfp else "btmp",
                      lambda x: fp.convert(x, SINGLE, DOUBLE), group, extra=extra))
    return cases


def _msfp4_cases(oldfp=False):
    extra = ["-msfp4"] + (["-oldfp"] if oldfp else [])
    arith = "msfp4.oldfp" if oldfp else "msfp4.arith"
    first_add = "stack" if oldfp else "ax"
    second_add = "stack" if oldfp else "r2"
    first_sub = "stack" if oldfp else "r2"
    second_sub = "stack" if oldfp else "ax"
    result = "r0" if oldfp else "ax"
    cases = []
    for op, fn, places in (("add", fp.add, (first_add, second_add)),
                           ("mul", fp.mul, (first_add, second_add)),
                           ("sub", fp.sub, (first_sub, second_sub)),
                           ("div", fp.div, (first_sub, second_sub))):
        cases.append(Case(f"___{op}flt32", [_fl(places[0], MSFP4), _fl(places[1], MSFP4)],
                          result, (lambda fn: lambda x, y: fn(x, y, MSFP4))(fn), arith,
                          extra=extra))
    cases.append(Case("___cmpsflt32", [_fl(first_add, MSFP4), _fl(second_add, MSFP4)], "a16",
                      lambda x, y: (fp.compare(x, y, MSFP4) & 0xFFFF,
                                    fp.compare(x, y, MSFP4)),
                      arith, msfp4_flags=True, extra=extra))
    cases += _conversion_cases("msfp4.oldfp" if oldfp else "msfp4.conv", extra, MSFP4, 32,
                               oldfp)
    return cases


def _oldfp_cases():
    """The default format with oldfp: floating arguments on the stack (first lowest),
    floating results in r0/r1."""
    extra = ["-oldfp"]
    cases = []
    for op, fn in (("add", flt32.add), ("sub", flt32.sub), ("mul", flt32.mul),
                   ("div", flt32.div)):
        cases.append(Case(f"___{op}flt32", [_fl("stack", "flt32"), _fl("stack", "flt32")],
                          "r0", fn, "oldfp", extra=extra))
    cases.append(Case("___cmpsflt32", [_fl("stack", "flt32"), _fl("stack", "flt32")], "a16",
                      flt32.compare, "oldfp", extra=extra))
    cases.append(Case("___negflt32", [_fl("stack", "flt32")], "r0", flt32.neg, "oldfp",
                      extra=extra))
    for bits in (16, 32):
        for signed in (True, False):
            s = "s" if signed else "u"
            cases.append(Case(f"___flt32to{s}int{bits}", [_fl("stack", "flt32")],
                              "a16" if bits == 16 else "ax",
                              (lambda b, s_: lambda a: flt32.to_int(a, b, s_))(bits, signed),
                              "oldfp", extra=extra))
            cases.append(Case(f"___{s}int{bits}toflt32",
                              [_int("r0" if bits == 16 else "stack", bits, signed)], "r0",
                              (lambda b, s_: lambda v: flt32.from_int(v, b, s_))(bits, signed),
                              "oldfp", extra=extra))
    return cases


def _int64_cases():
    """The conversions between 64-bit integers and every floating type, in every
    configuration: the argument always on the stack, a 64-bit result in btmp0/btmp1,
    a float result in A/X and a double in btmp0/btmp1 (with oldfp in r0/r1 and
    r0-r3)."""
    configurations = (("int64.default", [], [("flt32", 32)]),
                      ("int64.oldfp", ["-oldfp"], [("flt32", 32)]),
                      ("int64.msfp4", ["-msfp4"], [(MSFP4, 32)]),
                      ("int64.msfp4.oldfp", ["-msfp4", "-oldfp"], [(MSFP4, 32)]),
                      ("int64.ieee", ["-ieee"], [(SINGLE, 32), (DOUBLE, 64)]),
                      ("int64.ieee.oldfp", ["-ieee", "-oldfp"], [(SINGLE, 32), (DOUBLE, 64)]),
                      ("int64.ieee.msfp4", ["-ieee", "-msfp4"], [(SINGLE, 32), (DOUBLE, 64)]))
    cases = []
    for group, extra, formats in configurations:
        oldfp = "-oldfp" in extra
        for fmt, width in formats:
            result = ("r0q" if width == 64 else "r0") if oldfp else ("btmp" if width == 64 else "ax")
            for signed in (True, False):
                s = "s" if signed else "u"
                if fmt == "flt32":
                    to_int = (lambda s_: lambda a: flt32.to_int(a, 64, s_))(signed)
                    from_int = (lambda s_: lambda v: flt32.from_int(v, 64, s_))(signed)
                else:
                    to_int = (lambda f, s_: lambda x: fp.to_int(x, f, 64, s_))(fmt, signed)
                    from_int = (lambda f, s_: lambda v: fp.from_int(v, 64, s_, f))(fmt, signed)
                cases.append(Case(f"___flt{width}to{s}int64", [_fl("stack", fmt)], "btmp",
                                  to_int, group, extra=extra, wide=True))
                cases.append(Case(f"___{s}int64toflt{width}", [_int("stack", 64, signed)],
                                  result, from_int, group, extra=extra, wide=True))
    return cases


CASES = (_interface_cases() + _ieee_conversions() + _ieee_conversions(oldfp=True) +
         _ieee_msfp4_conversions() + _msfp4_cases() + _msfp4_cases(oldfp=True) + _oldfp_cases() +
         _int64_cases())


def groups():
    return sorted({c.group for c in CASES})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bindir", required=True)
    parser.add_argument("--group", default="all", choices=["all"] + groups())
    parser.add_argument("--only", default="", help="run only cases whose name contains this")
    parser.add_argument("--sc", action="store_true", help="jsr/rts call model")
    parser.add_argument("--cycles", action="store_true", help="print the cycle table")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    failures, report = [], []
    with tempfile.TemporaryDirectory(prefix="kelp-fp-") as workdir:
        for case in CASES:
            if args.group not in ("all", case.group) or args.only not in case.name:
                continue
            found, cycles = run_case(case, args.bindir, workdir, sc=args.sc)
            failures += found
            label = f"{case.group}:{case.interface or case.name}"
            if cycles:
                report.append((label, min(cycles), sum(cycles) // len(cycles), max(cycles)))
            if not args.quiet or found:
                print(f"{label}: {'ok' if not found else f'{len(found)} failures'}")
                for message in found[:10]:
                    print("  " + message)
    if args.cycles:
        print(f"{'routine':<32} {'min':>7} {'mean':>7} {'max':>7}  (cycles, "
              f"{'jsr/rts' if args.sc else 'jsl/rtl'} call included)")
        for label, low, mean, high in report:
            print(f"{label:<32} {low:>7} {mean:>7} {high:>7}")
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
