"""The runtime's integer and floating routines: how each is called and what it must
return.

Each entry names the routine, its arguments (where each arrives, its width and
whether it is an integer or a float), where its result is returned, and a reference
function computed on the host with C semantics. The runtime's own rules for cases C
leaves open: x / 0 is -1 (all bits set), x % 0 is x, the most negative value / -1
wraps, and 64-bit shift counts outside 0-63 shift every bit out. The floating
references are in flt32.py.
"""

from dataclasses import dataclass, field

import flt32


def mask(bits):
    return (1 << bits) - 1


def signed(value, bits):
    value &= mask(bits)
    return value - (1 << bits) if value >> (bits - 1) else value


def c_div(x, y, bits, is_signed):
    if is_signed:
        x, y = signed(x, bits), signed(y, bits)
    if y == 0:
        return mask(bits)
    q = abs(x) // abs(y)
    if (x < 0) != (y < 0):
        q = -q
    return q & mask(bits)


def c_mod(x, y, bits, is_signed):
    if is_signed:
        x, y = signed(x, bits), signed(y, bits)
    if y == 0:
        return x & mask(bits)
    r = abs(x) % abs(y)
    if x < 0:
        r = -r
    return r & mask(bits)


def shift_left(x, n):
    return 0 if n >= 64 else (x << n) & mask(64)


def shift_right(x, n, is_signed):
    n = min(n, 64)
    if is_signed:
        return (signed(x, 64) >> n) & mask(64)
    return (x >> n) & mask(64)


def compare(x, y, bits, is_signed):
    if is_signed:
        x, y = signed(x, bits), signed(y, bits)
    return 0 if x == y else (1 if x > y else mask(16))


@dataclass
class Arg:
    place: str          # "a", a zero-page register ("r0"), or "stack"
    bits: int           # 8, 16, 32 or 64
    is_signed: bool = False
    kind: str = "int"   # "int", or "float" (a 32-bit pattern of the default format)


@dataclass
class Routine:
    name: str
    args: list
    result: str         # "a8", "a16", "ax" (32 bits in A/X) or "btmp" (64 bits)
    reference: object   # function of the argument values (unsigned) -> unsigned result
    snes: bool = False  # needs ksim --snes-math
    group: str = ""     # ctest name: runtime.<group>
    aliases: list = field(default_factory=list)
    random_count: int = 150     # random operand sets besides the edge values


def _regs16(is_signed):
    return [Arg("r0", 16, is_signed), Arg("r1", 16, is_signed)]


def _regs32(is_signed):
    return [Arg("r0", 32, is_signed), Arg("r2", 32, is_signed)]


def _stack64(is_signed, count=2):
    return [Arg("stack", 64, is_signed) for _ in range(count)]


def _build():
    table = []

    def add(*args, **kwargs):
        table.append(Routine(*args, **kwargs))

    # Multiplication.
    add("___mulint8", [Arg("r0", 8), Arg("r1", 8)], "a8", lambda x, y: x * y & 0xFF, group="mul8")
    add("___mulint8snes", [Arg("a", 8), Arg("r0", 8)], "a8", lambda x, y: x * y & 0xFF,
        snes=True, group="snes")
    for name in ("___mulint16", "___muluint16"):
        add(name, _regs16("u" not in name[5:]), "a16", lambda x, y: x * y & 0xFFFF, group="mul16")
    add("___mulint16snes", _regs16(True), "a16", lambda x, y: x * y & 0xFFFF, snes=True,
        group="snes")
    for name in ("___mulint32", "___muluint32"):
        add(name, [Arg("r2", 32), Arg("r4", 32)], "ax", lambda x, y: x * y & mask(32),
            group="mul32")
    add("___mulint32snes", [Arg("r6", 32), Arg("r4", 32)], "ax", lambda x, y: x * y & mask(32),
        snes=True, group="snes")

    # Division and remainder, 16 and 32 bits, with the "wo" and "snes" forms.
    for bits, regs, result in ((16, _regs16, "a16"), (32, _regs32, "ax")):
        for sign in (True, False):
            u = "" if sign else "u"
            for op, fn in (("div", c_div), ("mod", c_mod)):
                ref = (lambda fn, b, s: lambda x, y: fn(x, y, b, s))(fn, bits, sign)
                base = f"___{op}{u}int{bits}"
                add(base, regs(sign), result, ref, group=f"div{bits}")
                add(base + "wo", regs(sign), result, ref, group=f"div{bits}")
                if bits == 16:
                    add(base + "snes", regs(sign), result, ref, snes=True, group="snes")

    # 64 bits.
    for op, fn in (("add", lambda x, y: x + y), ("sub", lambda x, y: x - y),
                   ("and", lambda x, y: x & y), ("or", lambda x, y: x | y),
                   ("eor", lambda x, y: x ^ y)):
        add(f"___{op}int64", _stack64(True), "btmp",
            (lambda fn: lambda x, y: fn(x, y) & mask(64))(fn), group="int64")
    add("___negint64", _stack64(True, 1), "btmp", lambda x: -x & mask(64), group="int64")
    add("___notint64", _stack64(True, 1), "btmp", lambda x: ~x & mask(64), group="int64")
    add("___cmpsint64", _stack64(True), "a16", lambda x, y: compare(x, y, 64, True), group="int64")
    add("___cmpuint64", _stack64(False), "a16", lambda x, y: compare(x, y, 64, False),
        group="int64")
    count = Arg("stack", 16)
    add("___lslint64", [Arg("stack", 64), count], "btmp", shift_left, group="shift64")
    add("___lsrint64", [Arg("stack", 64, True), count], "btmp",
        lambda x, n: shift_right(x, n, True), group="shift64")
    add("___lsruint64", [Arg("stack", 64), count], "btmp",
        lambda x, n: shift_right(x, n, False), group="shift64")
    for name in ("___mulint64", "___muluint64"):
        add(name, _stack64(False), "btmp", lambda x, y: x * y & mask(64), group="muldiv64")
    for sign in (True, False):
        u = "" if sign else "u"
        add(f"___div{u}int64", _stack64(sign), "btmp",
            (lambda s: lambda x, y: c_div(x, y, 64, s))(sign), group="muldiv64")
        add(f"___mod{u}int64", _stack64(sign), "btmp",
            (lambda s: lambda x, y: c_mod(x, y, 64, s))(sign), group="muldiv64")
    _add_float_routines(add)
    return table


def _add_float_routines(add):
    """The default floating format: the first operand in r2/r3, the second in r0/r1,
    a unary operand in r0/r1 (r0 for an int); float results in A/X."""
    def flt(place):
        return Arg(place, 32, True, kind="float")

    many = dict(random_count=300)
    for op, fn in (("add", flt32.add), ("sub", flt32.sub), ("mul", flt32.mul),
                   ("div", flt32.div)):
        add(f"___{op}flt32", [flt("r2"), flt("r0")], "ax", fn, group="flt32arith", **many)
    add("___cmpsflt32", [flt("r2"), flt("r0")], "a16", flt32.compare, group="flt32cmp", **many)
    add("___negflt32", [flt("r0")], "ax", flt32.neg, group="flt32cmp", **many)
    for bits in (16, 32):
        for sign in (True, False):
            s = "s" if sign else "u"
            to_int = (lambda b, s: lambda a: flt32.to_int(a, b, s))(bits, sign)
            from_int = (lambda b, s: lambda v: flt32.from_int(v, b, s))(bits, sign)
            add(f"___flt32to{s}int{bits}", [flt("r0")], "a16" if bits == 16 else "ax", to_int,
                group="flt32conv", **many)
            add(f"___{s}int{bits}toflt32", [Arg("r0", bits, sign)], "ax", from_int,
                group="flt32conv", **many)


ROUTINES = _build()


def groups():
    return sorted({r.group for r in ROUTINES})
