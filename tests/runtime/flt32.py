"""The default 4-byte floating format and exact reference arithmetic for it.

A number is x = m * 2^e with 0.5 <= |m| < 1: byte b0 = e + 127, bytes b1 b2 b3 =
trunc(m * 2^23) as a 24-bit two's-complement number, high byte first; zero is four
zero bytes. Values are handled here as the 32-bit number the bytes make when read
little-endian (b0 lowest), which is also how they sit in a register pair.

The reference computes every result exactly (fractions) and converts it the way
the compiler converts constants (the mantissa rounded to nearest, ties to even),
with the runtime's rules: exponents above the format's range saturate to the
largest magnitude, those below it give zero.
"""

import math
from fractions import Fraction

MANTISSA_BITS = 23
MAX_MAGNITUDE = (1 << MANTISSA_BITS) - 1
LARGEST = Fraction(MAX_MAGNITUDE) * Fraction(2) ** (255 - 127 - MANTISSA_BITS)
SMALLEST = Fraction(2) ** -128


def pack_fields(b0, mantissa24):
    """Bytes b0, then the 24-bit mantissa high byte first, as a 32-bit value."""
    m = mantissa24 & 0xFFFFFF
    return (b0 & 0xFF) | ((m >> 16) << 8) | (((m >> 8) & 0xFF) << 16) | ((m & 0xFF) << 24)


def mantissa_field(bits):
    m = (((bits >> 8) & 0xFF) << 16) | (((bits >> 16) & 0xFF) << 8) | ((bits >> 24) & 0xFF)
    return m - (1 << 24) if m & 0x800000 else m


def decode(bits):
    """The exact value of any bit pattern: signed24(b1 b2 b3) * 2^(b0 - 150)."""
    return Fraction(mantissa_field(bits)) * Fraction(2) ** ((bits & 0xFF) - 127 - MANTISSA_BITS)


def binary_exponent(magnitude):
    """e with 2^(e-1) <= magnitude < 2^e, for a positive Fraction."""
    e = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    while magnitude >= Fraction(2) ** e:
        e += 1
    while magnitude < Fraction(2) ** (e - 1):
        e -= 1
    return e


def round_even(value):
    """The integer nearest to a non-negative Fraction, ties to the even one."""
    whole = math.floor(value)
    rest = value - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2):
        whole += 1
    return whole


def encode(value):
    """The runtime's result for an exact value: rounded, saturated or flushed."""
    v = Fraction(value)
    if v == 0:
        return 0
    e = binary_exponent(abs(v))
    magnitude = round_even(abs(v) * Fraction(2) ** (MANTISSA_BITS - e))
    if magnitude >> MANTISSA_BITS:      # rounded up to the next power of two
        magnitude >>= 1
        e += 1
    b0 = e + 127
    if b0 < 0:
        return 0
    if b0 > 255:
        b0, magnitude = 255, MAX_MAGNITUDE
    return pack_fields(b0, magnitude if v > 0 else -magnitude)


def encode_double_like_compiler(x):
    """The compiler's conversion of a host double, for checking this module against
    it: the same rounding, saturation and flushing as the runtime's."""
    return encode(Fraction(x))


def show(bits):
    """A readable form of a pattern for failure messages."""
    return f"${bits:08X} ({float(decode(bits)):.9g})"


def ulp_neighbour(bits, steps):
    """The pattern `steps` units in the last place away in magnitude (same sign and
    exponent, mantissa kept within the normalized range)."""
    m = mantissa_field(bits)
    magnitude = min(max(abs(m) + steps, 1 << (MANTISSA_BITS - 1)), MAX_MAGNITUDE)
    return pack_fields(bits & 0xFF, magnitude if m >= 0 else -magnitude)


# ----------------------------------------------------------------------------------
# Reference results (arguments and results are 32-bit patterns or integers).

def add(a, b):
    return encode(decode(a) + decode(b))


def sub(a, b):
    return encode(decode(a) - decode(b))


def mul(a, b):
    return encode(decode(a) * decode(b))


def div(a, b):
    if decode(b) == 0:
        return encode(-2 * LARGEST if decode(a) < 0 else 2 * LARGEST)
    return encode(decode(a) / decode(b))


def neg(a):
    return encode(-decode(a))


def compare(a, b):
    x, y = decode(a), decode(b)
    return 0 if x == y else (1 if x > y else 0xFFFF)


def from_int(value, bits, is_signed):
    if is_signed and value >> (bits - 1):
        value -= 1 << bits
    return encode(value)


def to_int(a, bits, is_signed):
    """Truncation toward zero, saturated to the type's limits."""
    low, high = (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if is_signed else (0, (1 << bits) - 1)
    t = int(decode(a))      # int() of a Fraction truncates toward zero
    return min(max(t, low), high) & ((1 << bits) - 1)
