"""Exact models of the IEEE single and double formats and of the msfp4 format, for
the floating runtimes of the ieee and msfp4 configurations.

A value is decoded to a Fraction, or to one of the strings "inf", "-inf", "nan";
results are computed exactly and encoded with round to nearest, ties to even:
IEEE with subnormals and overflow to infinity, msfp4 (24-bit mantissa, exponent
byte e + 128 for x = m * 2^e with 0.5 <= |m| < 1, zero as four zero bytes) with
underflow to zero and overflow saturated to the largest magnitude. Every IEEE NaN
result is the default NaN; in msfp4 a NaN (0 / 0) is the largest positive value
and x / 0 the largest magnitude with the sign of x.
"""

from dataclasses import dataclass
from fractions import Fraction


@dataclass(frozen=True)
class Format:
    name: str
    bits: int           # 32 or 64
    precision: int      # mantissa bits, the leading one included
    ieee: bool
    exp_bits: int = 8

    @property
    def bias(self):
        return (1 << (self.exp_bits - 1)) - 1


SINGLE = Format("single", 32, 24, True, 8)
DOUBLE = Format("double", 64, 53, True, 11)
MSFP4 = Format("msfp4", 32, 24, False)

DEFAULT_NAN = {32: 0x7FC00000, 64: 0x7FF8000000000000}


def round_even(value):
    """Nearest integer to a non-negative Fraction, ties to even."""
    whole = value.numerator // value.denominator
    rest = value - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2):
        whole += 1
    return whole


def exponent_of(magnitude):
    """e with 2^e <= magnitude < 2^(e+1)."""
    e = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    while Fraction(2) ** e > magnitude:
        e -= 1
    while Fraction(2) ** (e + 1) <= magnitude:
        e += 1
    return e


# ----------------------------------------------------------------------------------
# IEEE.

def ieee_decode(bits, fmt):
    frac_bits = fmt.precision - 1
    sign = bits >> (fmt.bits - 1) & 1
    biased = bits >> frac_bits & ((1 << fmt.exp_bits) - 1)
    frac = bits & ((1 << frac_bits) - 1)
    if biased == (1 << fmt.exp_bits) - 1:
        return "nan" if frac else ("-inf" if sign else "inf")
    if biased == 0:
        value = Fraction(frac) * Fraction(2) ** (1 - fmt.bias - frac_bits)
    else:
        value = Fraction(frac | (1 << frac_bits)) * Fraction(2) ** (biased - fmt.bias - frac_bits)
    return -value if sign else value


def ieee_is_negative_zero(bits, fmt):
    return bits == 1 << (fmt.bits - 1)


def ieee_encode(value, fmt, negative_zero=False):
    sign_bit = 1 << (fmt.bits - 1)
    frac_bits = fmt.precision - 1
    if value == "nan":
        return DEFAULT_NAN[fmt.bits]
    inf = ((1 << fmt.exp_bits) - 1) << frac_bits
    if value in ("inf", "-inf"):
        return inf | (sign_bit if value == "-inf" else 0)
    if value == 0:
        return sign_bit if negative_zero else 0
    sign = sign_bit if value < 0 else 0
    magnitude = abs(value)
    emin = 1 - fmt.bias
    e = max(exponent_of(magnitude), emin)
    scaled = round_even(magnitude / Fraction(2) ** (e - frac_bits))
    if scaled == 1 << fmt.precision:
        scaled >>= 1
        e += 1
    if e > fmt.bias:
        return inf | sign
    if scaled < 1 << frac_bits:
        return sign | scaled                      # subnormal (or zero)
    return sign | ((e + fmt.bias) << frac_bits) | (scaled - (1 << frac_bits))


# ----------------------------------------------------------------------------------
# msfp4.

MS_LARGEST = (Fraction(2 ** 24 - 1) / 2 ** 24) * Fraction(2) ** 127


def ms_decode(bits):
    b0 = bits & 0xFF
    b1, b2, b3 = bits >> 8 & 0xFF, bits >> 16 & 0xFF, bits >> 24 & 0xFF
    if b0 == 0:
        return Fraction(0)
    mantissa = ((b1 | 0x80) << 16) | (b2 << 8) | b3
    value = Fraction(mantissa, 1 << 24) * Fraction(2) ** (b0 - 128)
    return -value if b1 & 0x80 else value


def ms_pack(b0, mantissa, negative):
    b1 = (mantissa >> 16 & 0x7F) | (0x80 if negative else 0)
    return b0 | b1 << 8 | (mantissa >> 8 & 0xFF) << 16 | (mantissa & 0xFF) << 24


def ms_encode(value):
    if value == "nan":
        return ms_pack(255, 0xFFFFFF, False)
    if value in ("inf", "-inf"):
        return ms_pack(255, 0xFFFFFF, value == "-inf")
    if value == 0:
        return 0
    negative = value < 0
    magnitude = abs(value)
    e = exponent_of(magnitude) + 1                # x = m * 2^e, 0.5 <= m < 1
    scaled = round_even(magnitude / Fraction(2) ** (e - 24))
    if scaled == 1 << 24:
        scaled >>= 1
        e += 1
    if e + 128 < 1:
        return 0
    if e + 128 > 255:
        return ms_pack(255, 0xFFFFFF, negative)
    return ms_pack(e + 128, scaled, negative)


# ----------------------------------------------------------------------------------
# Operations on bit patterns.

def decode(bits, fmt):
    return ieee_decode(bits, fmt) if fmt.ieee else ms_decode(bits)


def encode(value, fmt, negative_zero=False):
    return ieee_encode(value, fmt, negative_zero) if fmt.ieee else ms_encode(value)


def _sign_of(value, bits, fmt):
    if isinstance(value, str):
        return value == "-inf"
    if value == 0:
        return fmt.ieee and ieee_is_negative_zero(bits, fmt)
    return value < 0


def _infinite(sign):
    return "-inf" if sign else "inf"


def add(x, y, fmt, negate_y=False):
    a, b = decode(x, fmt), decode(y, fmt)
    sa, sb = _sign_of(a, x, fmt), _sign_of(b, y, fmt)
    if negate_y:
        sb = not sb
        b = ({"inf": "-inf", "-inf": "inf"}.get(b, b) if isinstance(b, str) else -b)
    if "nan" in (a, b):
        return encode("nan", fmt)
    if isinstance(a, str) and isinstance(b, str):
        return encode("nan", fmt) if a != b else encode(a, fmt)
    if isinstance(a, str) or isinstance(b, str):
        return encode(a if isinstance(a, str) else b, fmt)
    total = a + b
    if total == 0:
        both_zero = a == 0 and b == 0
        return encode(0, fmt, negative_zero=both_zero and sa and sb)
    return encode(total, fmt)


def sub(x, y, fmt):
    return add(x, y, fmt, negate_y=True)


def mul(x, y, fmt):
    a, b = decode(x, fmt), decode(y, fmt)
    sign = _sign_of(a, x, fmt) != _sign_of(b, y, fmt)
    if "nan" in (a, b):
        return encode("nan", fmt)
    if isinstance(a, str) or isinstance(b, str):
        if a == 0 or b == 0:
            return encode("nan", fmt)
        return encode(_infinite(sign), fmt)
    product = a * b
    if product == 0:
        return encode(0, fmt, negative_zero=sign)
    return encode(product, fmt)


def div(x, y, fmt):
    a, b = decode(x, fmt), decode(y, fmt)
    sign = _sign_of(a, x, fmt) != _sign_of(b, y, fmt)
    if "nan" in (a, b):
        return encode("nan", fmt)
    if isinstance(a, str):
        return encode("nan", fmt) if isinstance(b, str) else encode(_infinite(sign), fmt)
    if isinstance(b, str):
        return encode(0, fmt, negative_zero=sign)
    if b == 0:
        return encode("nan", fmt) if a == 0 else encode(_infinite(sign), fmt)
    quotient = a / b
    if quotient == 0:
        return encode(0, fmt, negative_zero=sign)
    return encode(quotient, fmt)


def _ordered_value(v):
    return {"inf": Fraction(10) ** 400, "-inf": -Fraction(10) ** 400}.get(v, v)


def compare(x, y, fmt):
    """-1, 0, 1 (x less, equal, greater), or None when unordered."""
    a, b = decode(x, fmt), decode(y, fmt)
    if "nan" in (a, b):
        return None
    a, b = _ordered_value(a), _ordered_value(b)
    return 0 if a == b else (1 if a > b else -1)


def to_int(x, fmt, bits, is_signed):
    """Truncation toward zero, saturated to the type's range (0 for negative values
    of unsigned types, 0 for NaN); the result as an unsigned pattern."""
    v = decode(x, fmt)
    if v == "nan":
        return 0
    low, high = (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if is_signed else (0, (1 << bits) - 1)
    if v == "inf":
        result = high
    elif v == "-inf":
        result = low
    else:
        whole = abs(v.numerator) // v.denominator
        result = min(max(-whole if v < 0 else whole, low), high)
    return result & ((1 << bits) - 1)


def from_int(value, bits, is_signed, fmt):
    if is_signed and value >> (bits - 1):
        value -= 1 << bits
    return encode(Fraction(value), fmt)


def convert(x, source, target):
    return encode(decode(x, source), target, negative_zero=source.ieee and
                  ieee_is_negative_zero(x, source))


def show(bits, fmt):
    v = decode(bits, fmt)
    text = v if isinstance(v, str) else f"{float(v):.9g}"
    return f"${bits:0{fmt.bits // 4}X}({text})"
