// Encoding through the assembler: every addressing mode with the operand forms the compiler
// writes (symbols, selectors, size prefixes), width lines, data directives and constants.
#include <gtest/gtest.h>

#include "kas_fixture.h"

namespace {

using kas_test::code_of;
using kas_test::link_one;

// Zero-page registers at $00 and $02 and a near object at $4300 (the first near section).
const std::string environment = R"(
	section	zpage,"adrwz"
r0:	reserve	2
r4:	reserve	2
	section	"DONTMERGE_data.near._n.0","adrw"
_n:	dw	0
	needs	_n
	zpage	r0
	section	"DONTMERGE_data.far._far.0","adrw"
_far:	dw	0
)";

// One row of the encoding tables: a source fragment, and the machine code that assembling and
// linking it must produce. Rows are written as C strings, so \t and \n inside body are the tabs
// and line ends of the assembly text.
struct encoding_case {
    const char *body;
    // The length of this vector also sets how much of the image is compared, so a row has to list
    // the complete encoding; extra bytes emitted after the listed ones would go unnoticed.
    std::vector<uint8_t> bytes;
};

class Encoding : public ::testing::TestWithParam<encoding_case> {};

// Links the fragment together with the shared environment, then reads the result back from the
// linked image rather than from the assembler, so that symbol addresses are already resolved in
// the bytes. With r4 at $02, for example, "lda r4+2" must read back as A5 04.
TEST_P(Encoding, AssemblesToTheseBytes) {
    const encoding_case &c = GetParam();
    kas_test::linked l = link_one(c.body, environment);
    // Fatal on purpose: a fragment that does not link has no image worth comparing, and the first
    // message tells which line of the fragment was refused.
    ASSERT_TRUE(l.ok) << c.body << ": " << l.first_message();
    // The fragment begins at 0x010000, the address of __start. The tables depend on this: "jsl
    // __start" must end in 00 00 01, and "lda #^(__start)" must load bank 1.
    EXPECT_EQ(l.bytes(0x010000, c.bytes.size()), c.bytes) << c.body;
}

// Operands are little-endian, and their size follows from the way they are written. 70000 is
// 0x011170 and needs the long form AF 70 11 01, while $0034 would fit one byte but has four digits
// and so stays absolute. Relative operands count from the end of the instruction: "bra *" is two
// bytes long and gets -2 (FE), "brl *" and "per __start" are three bytes long and get -3 (FD FF),
// and the beq that skips one nop gets 01.
INSTANTIATE_TEST_SUITE_P(
    Modes, Encoding,
    ::testing::Values(
        // direct page through zero-page symbols (declared, or defined in a zpage section)
        encoding_case{"\tlda\tr0", {0xA5, 0x00}}, encoding_case{"\tlda\tr4+2", {0xA5, 0x04}},
        encoding_case{"\tlda\tr0,x", {0xB5, 0x00}}, encoding_case{"\tldx\tr4,y", {0xB6, 0x02}},
        encoding_case{"\tlda\tr0,y", {0xB9, 0x00, 0x00}},  // no dp,y form: absolute
        encoding_case{"\tlda\t(r4)", {0xB2, 0x02}}, encoding_case{"\tlda\t(r4),y ;am(6)", {0xB1, 0x02}},
        encoding_case{"\tsta\t[r4]", {0x87, 0x02}}, encoding_case{"\tlda\t[r4],y ;am(r0)", {0xB7, 0x02}},
        encoding_case{"\tlda\t(r4,x)", {0xA1, 0x02}}, encoding_case{"\tstz\tr4+2", {0x64, 0x04}},
        encoding_case{"\tinc\tr0", {0xE6, 0x00}}, encoding_case{"\ttsb\tr0", {0x04, 0x00}},
        encoding_case{"\tpei\t(r4)", {0xD4, 0x02}}, encoding_case{"\tpei\t(r4+2)", {0xD4, 0x04}},
        // stack relative
        encoding_case{"\tlda\t3,s", {0xA3, 0x03}}, encoding_case{"\tsta\t(5,s),y", {0x93, 0x05}},
        // absolute and long with symbols
        encoding_case{"\tlda\t_n", {0xAD, 0x00, 0x43}}, encoding_case{"\tlda\t>_n", {0xAF, 0x00, 0x43, 0x00}},
        encoding_case{"\tlda\t!0+_n,y ;am(r4)", {0xB9, 0x00, 0x43}},
        encoding_case{"\tsta\t>4+_n,x", {0x9F, 0x04, 0x43, 0x00}}, encoding_case{"\tlda\t2+_n,x", {0xBD, 0x02, 0x43}},
        encoding_case{"\tlda\t!r0", {0xAD, 0x00, 0x00}},
        // constants: the value (or the digits of a $ literal) picks the size
        encoding_case{"\tlda\t100", {0xA5, 0x64}}, encoding_case{"\tlda\t1000", {0xAD, 0xE8, 0x03}},
        encoding_case{"\tlda\t$0034", {0xAD, 0x34, 0x00}}, encoding_case{"\tlda\t70000", {0xAF, 0x70, 0x11, 0x01}},
        encoding_case{"\tlda\t$000034,x", {0xBF, 0x34, 0x00, 0x00}},
        // immediates and selectors
        encoding_case{"\tlda\t#<_n", {0xA9, 0x00, 0x43}}, encoding_case{"\tlda\t#^_n", {0xA9, 0x00, 0x00}},
        encoding_case{"\tlda\t#^(__start)", {0xA9, 0x01, 0x00}}, encoding_case{"\tlda\t#<__start+5", {0xA9, 0x05, 0x00}},
        encoding_case{"\tldx\t#^__DBR_init", {0xA2, 0x00, 0x00}}, encoding_case{"\tlda\t#-1", {0xA9, 0xFF, 0xFF}},
        encoding_case{"\teor\t#$8000", {0x49, 0x00, 0x80}}, encoding_case{"\tlda\t#'A'", {0xA9, 0x41, 0x00}},
        encoding_case{"\tlda\t#%101", {0xA9, 0x05, 0x00}}, encoding_case{"\tlda\t#0x3f80", {0xA9, 0x80, 0x3F}},
        encoding_case{"\tpea\t#<_n", {0xF4, 0x00, 0x43}}, encoding_case{"\tpea\t27392", {0xF4, 0x00, 0x6B}},
        encoding_case{"\tpea\t#^__start+2", {0xF4, 0x01, 0x00}}, encoding_case{"\trep\t#$30", {0xC2, 0x30}},
        // block moves: source first in the text, destination first in the code
        encoding_case{"\tmvn\t#1,#2", {0x54, 0x02, 0x01}}, encoding_case{"\tmvp\t^__start,^__DBR_init", {0x44, 0x00, 0x01}},
        // jumps, calls and branches
        encoding_case{"\tjmp\t__start", {0x4C, 0x00, 0x00}}, encoding_case{"\tjsr\t__start", {0x20, 0x00, 0x00}},
        encoding_case{"\tjsl\t__start", {0x22, 0x00, 0x00, 0x01}}, encoding_case{"\tjml\t__start", {0x5C, 0x00, 0x00, 0x01}},
        encoding_case{"\tjmp\t>__start", {0x5C, 0x00, 0x00, 0x01}}, encoding_case{"\tjsr\t>__start", {0x22, 0x00, 0x00, 0x01}},
        encoding_case{"\tjmp\t[r4]", {0xDC, 0x02, 0x00}}, encoding_case{"\tjmp\t(_n)", {0x6C, 0x00, 0x43}},
        encoding_case{"\tjmp\t(__start,x)", {0x7C, 0x00, 0x00}}, encoding_case{"\tjsr\t(__start,x)", {0xFC, 0x00, 0x00}},
        encoding_case{"\tbra\t*", {0x80, 0xFE}}, encoding_case{"\tbrl\t*", {0x82, 0xFD, 0xFF}},
        encoding_case{"\tper\t__start", {0x62, 0xFD, 0xFF}}, encoding_case{"\tbne\t+5", {0xD0, 0x05}},
        encoding_case{"\tbeq\tl1\n\tnop\nl1:", {0xF0, 0x01, 0xEA}}, encoding_case{"l1:\tbcs\tl1", {0xB0, 0xFE}},
        // implied, accumulator, signature bytes, aliases
        encoding_case{"\tasl", {0x0A}}, encoding_case{"\tASL\tA", {0x0A}}, encoding_case{"\tina", {0x1A}},
        encoding_case{"\tdea", {0x3A}}, encoding_case{"\ttas\n\ttsa", {0x1B, 0x3B}}, encoding_case{"\tbrk", {0x00}},
        encoding_case{"\tbrk\t#1", {0x00, 0x01}}, encoding_case{"\tcop\t2", {0x02, 0x02}},
        encoding_case{"\twdm\t$04", {0x42, 0x04}}, encoding_case{"\twdm\t#1", {0x42, 0x01}}));

// Data is checked at the same address as code, so location-dependent values can be worked out by
// hand: in "nop, dw <*" the star is 0x010001, whose low word gives 01 00. A selector applies to
// the whole sum, so "<_n+$12" is the low byte of 0x4312, which is 12. The operand of align is a
// power of 2, so "align 1" pads to an even address and puts one zero between 1 and 2; reserve and
// space fill with zeros as well.
INSTANTIATE_TEST_SUITE_P(
    Data, Encoding,
    ::testing::Values(
        encoding_case{"\tdb\t1,-1,255", {0x01, 0xFF, 0xFF}}, encoding_case{"\tdb\t\"Hi\\n\",0", {'H', 'i', '\n', 0}},
        encoding_case{"\tdb\t\"a;b\" ; comment", {'a', ';', 'b'}}, encoding_case{"\tdw\t1,-1", {1, 0, 0xFF, 0xFF}},
        encoding_case{"\tword\t0x0000,0x3f80", {0, 0, 0x80, 0x3F}}, encoding_case{"\taddr\t__start", {0, 0, 1}},
        encoding_case{"\tdd\t-2", {0xFE, 0xFF, 0xFF, 0xFF}}, encoding_case{"\tdd\t4+_n", {0x04, 0x43, 0, 0}},
        encoding_case{"\tdd\t>4+_n", {0x04, 0x43, 0, 0}}, encoding_case{"\taddr\t>__start", {0, 0, 1}},
        encoding_case{"\tdq\t1", {1, 0, 0, 0, 0, 0, 0, 0}},
        // 64-bit values: the smallest long long, the largest unsigned one and arithmetic
        // that stays within -2^63 .. 2^64-1 once an unsigned number takes part.
        encoding_case{"\tdq\t-9223372036854775808", {0, 0, 0, 0, 0, 0, 0, 0x80}},
        encoding_case{"\tdq\t18446744073709551615", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        encoding_case{"\tdq\t-1-9223372036854775807", {0, 0, 0, 0, 0, 0, 0, 0x80}},
        encoding_case{"\tdq\t$FFFFFFFFFFFFFFFF-1", {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        encoding_case{"\tdq\t9223372036854775808-1+1", {0, 0, 0, 0, 0, 0, 0, 0x80}},
        encoding_case{"\tdq\t-(-9223372036854775808)", {0, 0, 0, 0, 0, 0, 0, 0x80}},
        encoding_case{"\tdb\t<_n+$12", {0x12}},
        encoding_case{"\tdw\t^__start", {1, 0}}, encoding_case{"\tnop\n\tdw\t<*", {0xEA, 1, 0}},
        encoding_case{"\tdb\t1\n\talign\t1\n\tdb\t2", {1, 0, 2}}, encoding_case{"\tdb\t1\n\treserve\t2\n\tdb\t3", {1, 0, 0, 3}},
        encoding_case{"\tdb\t1\n\tspace\t1\n\tdb\t3", {1, 0, 3}}));

// Both widths start out at 16 bits and change independently. In the first row a8 shortens the lda
// immediate to one byte while ldx still takes two (A2 02 00) until x8 comes; a16 and x16 then
// widen cmp and cpx again. After a8 a selector drops the high byte instead of failing the range
// check: "<_n+$12" is 0x4312 and is stored as 12.
INSTANTIATE_TEST_SUITE_P(
    Widths, Encoding,
    ::testing::Values(
        encoding_case{"\ta8\n\tlda\t#1\n\tldx\t#2\n\tx8\n\tldy\t#3\n\ta16\n\tcmp\t#4\n\tx16\n\tcpx\t#5",
                      {0xA9, 1, 0xA2, 2, 0, 0xA0, 3, 0xC9, 4, 0, 0xE0, 5, 0}},
        // width lines, not rep/sep, decide; a selector keeps the low byte after a8
        encoding_case{"\tsep\t#$20\n\tlda\t#1", {0xE2, 0x20, 0xA9, 1, 0}},
        encoding_case{"\ta8\n\tlda\t#<_n+$12\n\tlda\t#^__start", {0xA9, 0x12, 0xA9, 0x01}},
        encoding_case{"\tx8\n\tbit\t#1\n\tcpy\t#2", {0x89, 1, 0, 0xC0, 2}}));

// In the first row the constants are defined below their uses, yet ZP ($10) must still select the
// two-byte direct-page form, and BIG becomes 0x1010, stored as 10 10. In the second row each @l
// belongs to the label before it: the bra in f2 ends at offset 4 and its @l is at offset 1, so the
// displacement is -3 (FD), not a jump back into f1.
INSTANTIATE_TEST_SUITE_P(
    SymbolsAndScopes, Encoding,
    ::testing::Values(
        // constants defined after use still size operands; local labels restart after each label
        encoding_case{"\twdm\tPUTC\n\tlda\tZP\n\tlda\t#BIG\nPUTC = 1\nZP equ $10\nBIG = ZP+$1000",
                      {0x42, 1, 0xA5, 0x10, 0xA9, 0x10, 0x10}},
        encoding_case{"f1:\n@l:\tbra\t@l\nf2:\n@l:\tnop\n\tbra\t@l", {0x80, 0xFE, 0xEA, 0x80, 0xFD}},
        encoding_case{"a: b:\tnop\n\tjmp\tb", {0xEA, 0x4C, 0x00, 0x00}},
        encoding_case{"\tzpage\t_z\n\tlda\t_z\n\tsection\t\"DONTMERGE_zpage.near._z.0\",\"adrwz\"\n_z:\treserve\t1",
                      {0xA5, 0x00}}));

// Far data lies after the code; its address is taken from the map.
TEST(Assemble, FarObjectsUseLongAddressing) {
    // This test passes its own surroundings in place of the shared ones, so that _f is defined in
    // a far data section. The three instructions cover a plain long operand, an indexed one with
    // an offset, and the bank selector.
    kas_test::linked l = link_one("\tlda\t>_f\n\tsta\t>2+_f,x\n\tlda\t#^_f",
                                  "\tsection\t\"DONTMERGE_data.far._f.0\",\"adrw\"\n_f:\tdw\t7\n");
    ASSERT_TRUE(l.ok) << l.first_message();
    long f = l.address("_f");
    // The expected bytes below are built from f, so a wrong address has to stop the test here;
    // otherwise the comparison would only repeat the mistake.
    ASSERT_GE(f, 0x010000);
    // The offset is added before the address is cut into bytes, so that a carry reaches the higher
    // ones. If f were 0x0100FF, the first operand would be FF 00 01 and the second, f + 2 =
    // 0x010101, would be 01 01 01. The final 0 is the high byte of the 16-bit immediate that holds
    // the bank.
    std::vector<uint8_t> want = {0xAF, uint8_t(f), uint8_t(f >> 8), uint8_t(f >> 16),
                                 0x9F, uint8_t(f + 2), uint8_t((f + 2) >> 8), uint8_t((f + 2) >> 16),
                                 0xA9, uint8_t(f >> 16), 0};
    EXPECT_EQ(l.bytes(0x010000, want.size()), want);
    // Reading the word 7 back at f shows that the address in the map is where the data really
    // went, not merely the address that the instructions use.
    EXPECT_EQ(l.bytes(static_cast<uint32_t>(f), 2), (std::vector<uint8_t>{7, 0}));
}

// One row of the error table: a fragment that must be refused, and the exact text of the message
// it has to cause.
struct error_case {
    const char *body;
    // Starts with the line number in the assembled text. Three lines stand before the fragment,
    // the third defining __start, so its first line is reported as 4 and its second as 5. Adding a
    // line to that prologue would shift the number in every row.
    const char *message;  // the first message, after "t.asm:"
};

// A type of its own, because a parameterized fixture is bound to one parameter type and these rows
// carry a message instead of bytes.
class Errors : public ::testing::TestWithParam<error_case> {};

// Uses the same environment as the encoding tests, so that rows can name _n, _far and r0 and fail
// for the intended reason instead of for an undefined symbol.
TEST_P(Errors, ReportFileLineAndMessage) {
    const error_case &c = GetParam();
    kas_test::linked l = link_one(c.body, environment);
    EXPECT_FALSE(l.ok) << c.body;
    // Compares the complete first message, so a change of wording breaks the row; messages that
    // follow the first one are not looked at.
    EXPECT_EQ(l.first_message(), std::string("t.asm:") + c.message) << c.body;
}

// Many rows sit one step beyond a limit. A bra over 128 reserved bytes needs +128 where +127 is
// the most, and a bne behind 127 reserved bytes ends at offset 129 and needs -129. "(_n),y"
// reports 17152, which is 0x4300, the address of _n. In 64 bits, 9223372036854775807+1 overflows
// because both numbers are signed, whereas the data table accepts 9223372036854775808-1+1, where
// the first number is already unsigned.
INSTANTIATE_TEST_SUITE_P(
    Table, Errors,
    ::testing::Values(
        error_case{"\tfoo", "4: unknown mnemonic 'foo'"},
        error_case{"\tlda", "4: 'lda' cannot be used without an operand"},
        error_case{"\tnop\t#1", "4: 'nop' cannot be used with an immediate operand"},
        error_case{"\tlda\t(r0", "4: bad operand '(r0': missing ')'"},
        error_case{"\tlda\tr0,z", "4: 'lda' cannot be used with two operands"},
        error_case{"\tlda\t>_n,y", "4: long addressing has no ',y' form"},
        error_case{"\ta8\n\tlda\t#256", "5: immediate value out of range (256)"},
        error_case{"\tlda\t#65536", "4: immediate value out of range (65536)"},
        error_case{"\tlda\t300,s", "4: stack offset out of range (300)"},
        error_case{"\tlda\t(_n),y", "4: direct-page operand out of range (17152)"},
        error_case{"\tlda\tundefined", "4: undefined symbol 'undefined'"},
        error_case{"\tlda\t_far", "4: absolute operand not in the data bank (bank 0)"},
        error_case{"\tmvn\t_n,#0", "4: block-move bank must be a bank number (use ^symbol)"},
        error_case{"\tmvn\t#256,#0", "4: bank out of range (256)"},
        error_case{"\tbra\tl9\n\treserve\t128\nl9:", "4: branch out of range (128 bytes)"},
        error_case{"l9:\treserve\t127\n\tbne\tl9", "5: branch out of range (-129 bytes)"},
        error_case{"\tdb\t256", "4: byte value out of range (256)"},
        error_case{"\tdw\t-32769", "4: word value out of range (-32769)"},
        error_case{"\tdb\t\"open", "4: bad string \"open"},
        error_case{"\tsection\t\"DONTMERGE_code\",\"acrx\"", "4: bad section name 'DONTMERGE_code'"},
        error_case{"\tsection\tbss\n\tlda\t#1", "5: instruction in bss section 'bss'"},
        error_case{"\tsection\tbss\n\tdw\t1", "5: initialized data in bss section 'bss'"},
        error_case{"__start:", "4: duplicate symbol '__start' (first defined at line 3)"},
        error_case{"X = 1\nX = 2", "5: duplicate symbol 'X' (first defined at line 4)"},
        error_case{"X = later", "4: constant 'X' needs a value known here ('later')"},
        error_case{"\treserve\t-1", "4: bad size -1"},
        error_case{"\talign\t17", "4: bad alignment 17 (the operand is a power of 2)"},
        error_case{"\tlda\t#$123456789abcdef01", "4: bad operand '#$123456789abcdef01': number too large"},
        error_case{"\ta8\tx", "4: 'a8' takes no operand"},
        error_case{"\tglobal\t1x", "4: bad symbol '1x'"},
        error_case{"\tina\ta", "4: 'ina' takes no operand"},
        // Signed 64-bit overflow of constant expressions, in every place that evaluates one.
        error_case{"\tdq\t9223372036854775807+1", "4: expression overflows 64 bits"},
        error_case{"\tdq\t0-9223372036854775807-2", "4: expression overflows 64 bits"},
        error_case{"\tdq\t-18446744073709551615", "4: expression overflows 64 bits"},
        error_case{"\tdq\t18446744073709551615+1", "4: expression overflows 64 bits"},
        error_case{"\tdd\t<($7FFFFFFFFFFFFFFF+1)", "4: expression overflows 64 bits"},
        error_case{"X = 9223372036854775807\n\tdq\tX+1", "5: expression overflows 64 bits"},
        error_case{"X = 4611686018427387904+4611686018427387904", "4: expression overflows 64 bits"},
        error_case{"\treserve\t9223372036854775807+1", "4: expression overflows 64 bits"},
        error_case{"\tlda\t#9223372036854775807+1", "4: expression overflows 64 bits"},
        error_case{"\tdq\t__start+9223372036854775807", "4: expression overflows 64 bits"}));

}  // namespace
