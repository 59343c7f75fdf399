"""Runs runtime routines on ksim and checks them against host arithmetic.

For one routine the harness writes an assembly program with a table of operand
sets (edge values and a fixed-seed random set). For each set the program puts
known values in r0-r27, loads the arguments, calls the routine, and prints the
result registers, a check of everything the routine must preserve (r0-r27, the
direct page, the data bank, the stack pointer) and the cycles of the call. The
harness links it with kd, runs it with ksim and compares every line.
"""

import itertools
import os
import random
import subprocess
import tempfile

import flt32
from routines import ROUTINES, mask

# Values every preserved zero-page register holds before a call: r(k) = PATTERN ^ k*$0101.
PATTERN = 0xA55A


def edge_values(bits, is_signed):
    values = {0, 1, 2, 3, 7, mask(bits), mask(bits) - 1, 1 << (bits - 1), (1 << (bits - 1)) - 1,
              (1 << (bits - 1)) + 1}
    for k in range(0, bits, max(1, bits // 8)):
        values.add(1 << k)
        values.add((1 << k) - 1)
        values.add(-(1 << k) & mask(bits))
    values.add(-3 & mask(bits))
    values.add(-7 & mask(bits))
    return sorted(values)


def random_value(rng, bits):
    # Mix full-width values with short ones, so that small quotients and long
    # divisions both occur.
    width = rng.choice([bits, bits, bits // 2, max(1, bits // 4), 3])
    value = rng.getrandbits(width)
    if rng.random() < 0.3:
        value = -value
    return value & mask(bits)


def shift_counts():
    return list(range(0, 66)) + [100, 255, 0x7FFF, 0x8000, 0xFFFF]


# ----------------------------------------------------------------------------------
# Floating operands (32-bit patterns of the default format).

def _float(value):
    """The pattern of an exactly representable value (or its rounding)."""
    return flt32.encode(value)


def _fraction(numerator, exponent):
    return flt32.Fraction(numerator) * flt32.Fraction(2) ** exponent


# Zero, one, halves, the ends of the mantissa range (just below 2, just above 1),
# the largest and smallest magnitudes, values that are rounded (0.1, 1/3), and
# patterns the runtime must normalize first: zero with an exponent byte, the
# mantissas $800000 (-1 * 2^e), $000001 and $FFFFFF.
FLOAT_EDGES = sorted({
    0, _float(1), _float(-1), _float(0.5), _float(-0.5), _float(0.75), _float(3), _float(-3),
    _float(_fraction(2 ** 23 - 1, -22)), _float(_fraction(2 ** 22 + 1, -22)),
    _float(flt32.Fraction(1, 10)), _float(-flt32.Fraction(1, 10)), _float(flt32.Fraction(1, 3)),
    _float(1e10), _float(-_fraction(5, -102)), _float(2.0 ** 100),
    _float(flt32.LARGEST), _float(-flt32.LARGEST),
    _float(flt32.SMALLEST), _float(-flt32.SMALLEST), _float(flt32.SMALLEST * 3 / 2),
    flt32.pack_fields(0x80, 0), flt32.pack_fields(0x81, 0x800000),
    flt32.pack_fields(0x96, 0x000001), flt32.pack_fields(0x97, 0xFFFFFF),
})

# Values around the integer types' limits for the conversions to integers.
CONVERSION_EDGES = sorted({_float(v) for v in (
    0.999, -0.999, 1.5, -1.5, 255.75, 32767, 32767.5, -32767.5, 32768, -32768, -32768.5,
    -32769, 65535, 65535.99, 65536, -65536, 2 ** 31 - 128, 2 ** 31, -2 ** 31, -2 ** 31 - 256,
    2 ** 32 - 256, 2 ** 32, -2 ** 32, 1e20, -1e20, 12345.678, -98765.4321)})


def random_float(rng, low=-30, high=30):
    """A normalized pattern with a random sign and mantissa, its exponent e drawn
    from [low, high] (clipped to the format's range)."""
    e = min(max(rng.randint(low, high), -127), 128)
    magnitude = rng.randrange(1 << 22, 1 << 23)
    return flt32.pack_fields(e + 127, -magnitude if rng.random() < 0.5 else magnitude)


def random_float_pair(rng):
    """Operand pairs of several kinds: independent, close exponents, nearly
    cancelling (the negation of the first a few units in the last place away, or
    the first itself, so that sums and differences cancel), equal, and anywhere in
    the exponent range (overflow and underflow of products and quotients)."""
    a = random_float(rng)
    kind = rng.randrange(6)
    if kind == 0:
        b = random_float(rng)
    elif kind == 1:
        e = (a & 0xFF) - 127 + rng.randint(-2, 2)
        b = random_float(rng, e, e)
    elif kind == 2:
        b = flt32.ulp_neighbour(a, rng.randint(-3, 3))
        b = b if rng.random() < 0.5 else flt32.neg(b)
    elif kind == 3:
        b = a
    elif kind == 4:
        e = (a & 0xFF) - 127 + rng.randint(-40, 40)
        b = random_float(rng, e, e)
    else:
        a, b = random_float(rng, -127, 128), random_float(rng, -127, 128)
    return (a, b)


def random_float_single(rng):
    """Unary operands: mostly magnitudes around the integer ranges, some anywhere."""
    if rng.random() < 0.2:
        return random_float(rng, -127, 128)
    return random_float(rng, -3, 34)


def float_operand_sets(routine, rng):
    if len(routine.args) == 2:
        sets = list(itertools.product(FLOAT_EDGES, FLOAT_EDGES))
        sets += [random_float_pair(rng) for _ in range(routine.random_count)]
    else:
        sets = [(v,) for v in sorted(set(FLOAT_EDGES) | set(CONVERSION_EDGES))]
        sets += [(random_float_single(rng),) for _ in range(routine.random_count)]
    return sets


def show_operand(arg, value):
    return flt32.show(value) if arg.kind == "float" else f"${value:X}"


def operand_sets(routine, seed=1, edge_limit=18):
    """Edge values (crossed pairwise, thinned to about edge_limit per argument) plus
    random sets."""
    rng = random.Random(f"{routine.name}-{seed}")
    if any(arg.kind == "float" for arg in routine.args):
        return float_operand_sets(routine, rng)
    lists = []
    for arg in routine.args:
        if routine.group == "shift64" and arg.bits == 16:
            lists.append(shift_counts())
            continue
        edges = edge_values(arg.bits, arg.is_signed)
        if len(edges) > edge_limit:
            keep = {0, 1, mask(arg.bits), 1 << (arg.bits - 1), (1 << (arg.bits - 1)) - 1}
            rest = [v for v in edges if v not in keep]
            edges = sorted(keep | set(rng.sample(rest, edge_limit - len(keep))))
        lists.append(edges)
    if routine.group == "shift64":
        values = lists[0][:8]
        sets = [(v, n) for v in values for n in lists[1]]
    else:
        sets = list(itertools.product(*lists))
    for _ in range(routine.random_count):
        sets.append(tuple(random_value(rng, a.bits) if not (routine.group == "shift64" and
                                                           a.bits == 16)
                          else rng.randrange(0, 70) for a in routine.args))
    return sets


# ----------------------------------------------------------------------------------
# The test program.

def _words(value, bits):
    count = max(1, bits // 16)
    return [(value >> (16 * i)) & 0xFFFF for i in range(count)]


def _record_words(routine, values, rng):
    """The table record of one operand set: each argument's words, in order. An 8-bit
    argument gets a random high byte, which the routine must ignore."""
    words = []
    for arg, value in zip(routine.args, values):
        if arg.bits == 8:
            words.append((rng.getrandbits(8) << 8) | (value & 0xFF))
        else:
            words.extend(_words(value, arg.bits))
    return words


def _load_arguments(routine, lines):
    """Code that loads the arguments of the record at `cur` (X = cur). Register
    arguments also go to the expected-value table; stack arguments are pushed last
    argument first, high word first, so that the first lies lowest."""
    offset = 0
    offsets = []
    for arg in routine.args:
        offsets.append(offset)
        offset += 2 * max(1, arg.bits // 16)
    pushed = 0
    for arg, off in reversed(list(zip(routine.args, offsets))):
        if arg.place != "stack":
            continue
        for w in reversed(range(max(1, arg.bits // 16))):
            lines += [f"\tlda\t!{off + 2 * w},x", "\tpha"]
            pushed += 2
    for arg, off in zip(routine.args, offsets):
        if arg.place.startswith("r"):
            reg = int(arg.place[1:])
            for w in range(max(1, arg.bits // 16)):
                lines += [f"\tlda\t!{off + 2 * w},x", f"\tsta\tr{reg + w}",
                          f"\tsta\texpected+{2 * (reg + w)}"]
    a_arg = [off for arg, off in zip(routine.args, offsets) if arg.place == "a"]
    return offset, pushed, (a_arg[0] if a_arg else None)


# Right after the call: the data bank and direct page as the routine left them are
# pushed and then reset to 0 (so that a routine that breaks them cannot break the
# harness), the results are stored and the stack pointer recorded; then the cycle
# counter is read.
AFTER_CALL = ["\tphb", "\tphd", "\tpea\t#0", "\tplb", "\tplb", "\tpea\t#0", "\tpld",
              "\tsta\tresa", "\tstx\tresx", "\ttsc", "\tclc", "\tadc\t#3", "\tsta\tsaw_s",
              "\tpla", "\tsta\tsaw_d", "\tstz\tsaw_b", "\tsep\t#$20", "\ta8", "\tpla",
              "\tsta\tsaw_b", "\trep\t#$20", "\ta16", "\twdm\t$07", "\tsec", "\tsbc\tstart",
              "\tsta\tdelta"]


def program(routine, sets, sc=False, rng=None):
    rng = rng or random.Random(routine.name)
    call = "jsr" if sc else "jsl"
    ret = "rts" if sc else "rtl"
    lines = ["; generated by tests/runtime/harness.py", "\tzpage\t" + ",".join(
        f"r{i}" for i in range(32)) + ",btmp0,btmp1,btmp2,btmp3", ""]
    lines += ["\tsection\trodata.near.cases", "cases:"]
    for values in sets:
        lines.append("\tdw\t" + ",".join(f"${w:04X}" for w in _record_words(routine, values, rng)))
    lines += ["cases_end:", "hexdigits:", '\tdb\t"0123456789ABCDEF"', ""]
    lines += ["\tsection\tbss.near.state", "cur:\treserve\t2", "stack:\treserve\t2",
              "saw_s:\treserve\t2", "saw_d:\treserve\t2", "saw_b:\treserve\t2",
              "start:\treserve\t2", "delta:\treserve\t2", "resa:\treserve\t2",
              "resx:\treserve\t2", "hex:\treserve\t2", "expected:\treserve\t56", ""]
    lines += ["\tsection\ttext.far.test", "\tglobal\t_main", "_main:",
              "\tlda\t#cases", "\tsta\tcur"]
    # First a calibration call of an empty routine with the same sequence.
    lines += ["\tjsr\tcall_empty", "\tlda\t#'C'", "\twdm\t$01", "\tlda\tdelta", "\tjsr\tputhex",
              "\tlda\t#10", "\twdm\t$01"]
    lines += ["next_case:", "\tlda\tcur", "\tcmp\t#cases_end", "\tbcc\tmore", "\tlda\t#0",
              "\twdm\t$04", "more:", "\tjsr\tfill_registers", "\tldx\tcur"]
    record, pushed, a_off = _load_arguments(routine, lines)
    body = ["\ttsc", "\tsta\tstack", "\twdm\t$07", "\tsta\tstart", "\tldx\tcur"]
    body += [f"\tlda\t!{a_off},x"] if a_off is not None else ["\tlda\t!0,x"]
    lines += body + [f"\t{call}\t{routine.name}"] + AFTER_CALL
    lines += ["\tjsr\tcheck_preserved"]
    if pushed:
        lines += ["\ttsc", "\tclc", f"\tadc\t#{pushed}", "\ttcs"]
    lines += ["\tjsr\tprint_results", "\tlda\tcur", "\tclc", f"\tadc\t#{record}", "\tsta\tcur",
              "\tjmp\tnext_case", ""]
    # The empty routine measured the same way (no arguments pushed: S is not involved).
    lines += ["call_empty:", "\ttsc", "\tsta\tstack", "\twdm\t$07", "\tsta\tstart", "\tldx\tcur",
              "\tlda\t!0,x", f"\t{call}\tempty"] + AFTER_CALL + ["\trts",
              f"empty:\t{ret}", ""]
    lines += _support_code()
    return "\n".join(lines) + "\n"


def _support_code():
    fill = ["fill_registers:", "\tldx\t#0", "\tlda\t#$%04X" % PATTERN, "@loop:",
            "\tsta\tr0,x", "\tsta\texpected,x", "\tclc", "\tadc\t#$0101", "\tinx", "\tinx",
            "\tcpx\t#56", "\tbcc\t@loop", "\trts", ""]
    # Prints "P" when everything preserved held, else a letter: R and the register
    # number, S (stack pointer), D (direct page), B (data bank).
    check = ["check_preserved:", "\tlda\tsaw_s", "\tcmp\tstack", "\tbne\t@s",
             "\tlda\tsaw_d", "\tbne\t@d", "\tlda\tsaw_b", "\tbne\t@b", "\tldx\t#0", "@loop:",
             "\tlda\tr0,x", "\tcmp\texpected,x", "\tbne\t@r", "\tinx", "\tinx", "\tcpx\t#56",
             "\tbcc\t@loop", "\tlda\t#'P'", "\twdm\t$01", "\trts",
             "@r:", "\tlda\t#'R'", "\twdm\t$01", "\ttxa", "\tlsr\ta", "\tjsr\tputhex", "\trts",
             "@s:", "\tlda\t#'S'", "\twdm\t$01", "\trts",
             "@d:", "\tlda\t#'D'", "\twdm\t$01", "\trts",
             "@b:", "\tlda\t#'B'", "\twdm\t$01", "\trts", ""]
    results = ["print_results:", "\tlda\t#' '", "\twdm\t$01", "\tlda\tresa", "\tjsr\tputhex",
               "\tlda\tresx", "\tjsr\tputhex"]
    for w in range(4):
        results += [f"\tlda\tbtmp0+{2 * w}", "\tjsr\tputhex"]
    results += ["\tlda\t#' '", "\twdm\t$01", "\tlda\tdelta", "\tjsr\tputhex", "\tlda\t#10",
                "\twdm\t$01", "\trts", ""]
    puthex = ["puthex:", "\tsta\thex", "\tldy\t#4", "@digit:", "\tlda\thex", "\txba",
              "\tlsr\ta", "\tlsr\ta", "\tlsr\ta", "\tlsr\ta", "\tand\t#$0F", "\ttax",
              "\tlda\thexdigits,x", "\twdm\t$01", "\tasl\thex", "\tasl\thex", "\tasl\thex",
              "\tasl\thex", "\tdey", "\tbne\t@digit", "\trts", ""]
    return fill + check + results + puthex


# ----------------------------------------------------------------------------------
# Running and checking.

class Tools:
    def __init__(self, bindir):
        self.kd = os.path.join(bindir, "kd")
        self.ksim = os.path.join(bindir, "ksim")


def decode_line(line):
    """'P aaaaxxxxb0b0b1b1b2b2b3b3 dddd' -> (check, a, x, btmp, cycles)."""
    check, rest = line.split(" ", 1)
    regs, cycles = rest.split(" ")
    words = [int(regs[i:i + 4], 16) for i in range(0, 24, 4)]
    btmp = sum(w << (16 * i) for i, w in enumerate(words[2:]))
    return check, words[0], words[1], btmp, int(cycles, 16)


def actual_result(routine, a, x, btmp):
    return {"a8": a & 0xFF, "a16": a, "ax": a | (x << 16), "btmp": btmp}[routine.result]


def run_routine(routine, tools, workdir, sc=False, extra_kd=()):
    """Returns (failures, cycles list); failures is a list of message strings."""
    sets = operand_sets(routine)
    source = os.path.join(workdir, routine.name.strip("_") + ".asm")
    image = source[:-4] + ".img"
    with open(source, "w") as f:
        f.write(program(routine, sets, sc=sc))
    kd_args = [tools.kd, "-o", image, source] + (["-sc"] if sc else []) + list(extra_kd)
    built = subprocess.run(kd_args, capture_output=True, text=True)
    if built.returncode != 0:
        return [f"kd failed: {built.stderr.strip()}"], []
    sim = [tools.ksim, "--max-cycles", "200000000"] + (["--snes-math"] if routine.snes else [])
    ran = subprocess.run(sim + [image], capture_output=True, text=True)
    lines = ran.stdout.splitlines()
    if ran.returncode != 0 or not lines or not lines[0].startswith("C"):
        return [f"ksim status {ran.returncode}: {ran.stderr.strip()[:400]}"], []
    overhead = int(lines[0][1:], 16)
    call_return = 12 if sc else 14   # jsr+rts or jsl+rtl of the empty routine
    failures, cycles = [], []
    if len(lines) - 1 != len(sets):
        failures.append(f"{len(lines) - 1} results for {len(sets)} operand sets")
    for values, line in zip(sets, lines[1:]):
        check, a, x, btmp, delta = decode_line(line)
        want = routine.reference(*values)
        got = actual_result(routine, a, x, btmp)
        operands = ", ".join(show_operand(arg, v) for arg, v in zip(routine.args, values))
        if got != want:
            failures.append(f"{routine.name}({operands}) = ${got:X}, expected ${want:X}")
        if check != "P":
            failures.append(f"{routine.name}({operands}) did not preserve: {check}")
        cycles.append(delta - overhead + call_return)
    return failures, cycles


def run_group(group, bindir, sc=False, verbose=True):
    tools = Tools(bindir)
    all_failures = []
    report = []
    with tempfile.TemporaryDirectory(prefix="kelp-runtime-") as workdir:
        for routine in ROUTINES:
            if group not in ("all", routine.group):
                continue
            failures, cycles = run_routine(routine, tools, workdir, sc=sc)
            all_failures += failures
            if cycles:
                report.append((routine.name, min(cycles), sum(cycles) // len(cycles),
                               max(cycles), len(cycles)))
            if verbose:
                state = "ok" if not failures else f"{len(failures)} failures"
                print(f"{routine.name}: {state}")
                for message in failures[:10]:
                    print("  " + message)
    return all_failures, report
