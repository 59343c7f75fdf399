// Cycle counts of single instructions under the rules of the opcode reference: widths, the
// direct page low byte, page crossings, taken branches and the emulation-mode differences.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cpu.h"
#include "encode.h"

namespace {

using namespace ksim;

// Runs one instruction on a fresh machine and compares the cycle count with a table. Each row
// gives the registers the count depends on; the test normalizes them, encodes the text for the
// resulting widths, places the bytes at this address and steps once. Two further tests cover what
// a single step cannot show: a block move that repeats and the cycle limit. The address starts a
// page, so a short backward branch lands in the page before it.
constexpr uint32_t code_at = 0x008000;

struct cycle_case {
    const char *text;
    bool e;
    uint8_t p;        // native: M and X as given; emulation forces both
    uint16_t d, x, y;
    unsigned cycles;
};

// Bit $20 is M and bit $10 is X; a set bit means 8 bits wide. So m_only16 gives a 16-bit
// accumulator with 8-bit index registers, and its row costs 4 cycles plus 1 for the second data
// byte, as $10F0 + 5 stays on the page. z_set is narrow with Z, bit $02, added.
constexpr uint8_t wide = 0x00, narrow = 0x30, m_only16 = 0x10, z_set = 0x32, z_clear = 0x30;

// $10F0 + $20 = $1110 crosses a page, $10F5 does not. bne -4 goes from $8002 to $7FFE, which costs
// a fourth cycle in emulation mode. Read-modify-write instructions pay twice for 16-bit data, once
// to read and once to write: asl $1234 goes from 6 to 8.
const cycle_case cases[] = {
    {"lda $1234", false, narrow, 0, 0, 0, 4},
    {"lda $1234", false, wide, 0, 0, 0, 5},
    {"lda $12", false, narrow, 0, 0, 0, 3},
    {"lda $12", false, narrow, 0x0001, 0, 0, 4},       // DL != 0
    {"lda $12", false, wide, 0x0101, 0, 0, 5},
    {"lda $12", false, narrow, 0x0100, 0, 0, 3},       // only DL counts
    {"lda $10F0,x", false, narrow, 0, 0x05, 0, 4},
    {"lda $10F0,x", false, narrow, 0, 0x20, 0, 5},     // page crossed
    {"lda $10F0,x", false, m_only16, 0, 0x0005, 0, 5}, // 16-bit index: always
    {"lda $10F0,x", true, narrow, 0, 0x20, 0, 5},
    {"sta $10F0,x", false, narrow, 0, 0x05, 0, 5},     // stores always take it
    {"ldx $10F0,y", false, wide, 0, 0, 0x05, 6},
    {"ldx $10F0,y", false, narrow, 0, 0, 0x05, 4},
    {"ldy $10F0,x", false, narrow, 0, 0x20, 0, 5},
    {"lda ($10),y", false, narrow, 0, 0, 0x05, 5},
    {"lda ($10),y", false, narrow, 0, 0, 0x20, 6},     // pointer $10F0 + $20
    {"sta ($10),y", false, narrow, 0, 0, 0x05, 6},
    {"lda [$10],y", false, narrow, 0x0001, 0, 0, 7},
    {"lda ($10,s),y", false, wide, 0, 0, 0, 8},
    {"lda $10,s", false, narrow, 0x0001, 0, 0, 4},     // stack relative ignores DL
    {"asl $1234", false, narrow, 0, 0, 0, 6},
    {"asl $1234", false, wide, 0, 0, 0, 8},
    {"inc $1234,x", false, wide, 0, 0xFF, 0, 9},       // no page test for RMW
    {"tsb $12", false, wide, 0x0001, 0, 0, 8},
    {"asl a", false, wide, 0, 0, 0, 2},
    {"adc #$1234", false, wide, 0, 0, 0, 3},
    {"ldx #$1234", false, wide, 0, 0, 0, 3},
    {"bne +2", false, z_set, 0, 0, 0, 2},              // not taken
    {"bne +2", false, z_clear, 0, 0, 0, 3},
    {"bne -4", false, z_clear, 0, 0, 0, 3},            // page crossing is free in native mode
    {"bne -4", true, z_clear, 0, 0, 0, 4},
    {"bne +2", true, z_clear, 0, 0, 0, 3},
    {"bra -4", false, narrow, 0, 0, 0, 3},
    {"bra -4", true, narrow, 0, 0, 0, 4},
    {"brl +0", true, narrow, 0, 0, 0, 4},
    {"brk #$00", false, narrow, 0, 0, 0, 8},
    {"brk #$00", true, narrow, 0, 0, 0, 7},
    {"cop #$00", true, narrow, 0, 0, 0, 7},
    {"rti", false, narrow, 0, 0, 0, 7},
    {"rti", true, narrow, 0, 0, 0, 6},
    {"jsr $9000", false, narrow, 0, 0, 0, 6},
    {"jsr ($9000,x)", false, narrow, 0, 0, 0, 8},
    {"jsl $019000", false, narrow, 0, 0, 0, 8},
    {"rts", false, narrow, 0, 0, 0, 6},
    {"rtl", false, narrow, 0, 0, 0, 6},
    {"jmp $9000", false, narrow, 0, 0, 0, 3},
    {"jmp ($9000)", false, narrow, 0, 0, 0, 5},
    {"jmp ($9000,x)", false, narrow, 0, 0, 0, 6},
    {"jml [$9000]", false, narrow, 0, 0, 0, 6},
    {"jml $019000", false, narrow, 0, 0, 0, 4},
    {"pea $1234", false, narrow, 0, 0, 0, 5},
    {"pei $10", false, narrow, 0x0001, 0, 0, 7},
    {"per +0", false, narrow, 0, 0, 0, 6},
    {"pha", false, wide, 0, 0, 0, 4},
    {"pla", false, wide, 0, 0, 0, 5},
    {"phx", false, wide, 0, 0, 0, 4},
    {"plx", false, narrow, 0, 0, 0, 4},
    {"phd", false, narrow, 0, 0, 0, 4},
    {"pld", false, narrow, 0, 0, 0, 5},
    {"phb", false, narrow, 0, 0, 0, 3},
    {"plb", false, narrow, 0, 0, 0, 4},
    {"php", false, narrow, 0, 0, 0, 3},
    {"plp", false, narrow, 0, 0, 0, 4},
    {"rep #$30", false, narrow, 0, 0, 0, 3},
    {"xba", false, narrow, 0, 0, 0, 3},
    {"xce", false, narrow, 0, 0, 0, 2},
    {"wdm $01", false, narrow, 0, 0, 0, 2},            // no host services attached: a no-op
    {"stp", false, narrow, 0, 0, 0, 3},
    {"wai", false, narrow, 0, 0, 0, 3},
};

void PrintTo(const cycle_case &c, std::ostream *os) { *os << c.text << (c.e ? " (emulation)" : " (native)"); }

std::string case_name(const testing::TestParamInfo<cycle_case> &info) {
    // The index comes first because rows can share a text and test names must be unique; the first
    // row becomes 0_lda__1234.
    std::string name = std::to_string(info.index) + "_";
    for (const char *c = info.param.text; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + (info.param.e ? "_emulation" : "");
}

class CycleCount : public testing::TestWithParam<cycle_case> {};

TEST_P(CycleCount, MatchesTheRules) {
    const cycle_case &c = GetParam();
    machine m;
    m.r.e = c.e;
    m.r.p = c.p;
    m.r.d = c.d;
    m.r.x = c.x;
    m.r.y = c.y;
    m.r.s = 0x01F0;
    // Must come after the registers are set and before encoding, which takes the operand widths
    // from the M and X flags: adc #$1234 needs a 16-bit accumulator for its two operand bytes.
    normalize(m.r);
    m.memory[0x10] = 0xF0;  // pointer $10F0 for the (dp) forms
    m.memory[0x11] = 0x10;
    kas::encoded code = kas::encode_instruction(c.text, code_at, !(m.r.p & flag_m), !(m.r.p & flag_x));
    ASSERT_TRUE(code.ok) << code.error;
    for (size_t i = 0; i < code.bytes.size(); ++i) m.memory[code_at + i] = code.bytes[i];
    m.r.pc = static_cast<uint16_t>(code_at);
    m.r.pbr = static_cast<uint8_t>(code_at >> 16);
    run(m, 1);
    EXPECT_EQ(m.cycles, c.cycles) << c.text << (c.e ? " (emulation)" : " (native)");
}

INSTANTIATE_TEST_SUITE_P(Instructions, CycleCount, testing::ValuesIn(cases), case_name);

TEST(BlockMove, SevenCyclesPerByteAndRepeatsUntilTheCountWraps) {
    machine m;
    m.r.e = false;
    m.r.p = 0x00;  // 16-bit index registers
    // A holds the count minus one: it runs 2, 1, 0 and ends at $FFFF. Each byte moved counts as
    // one instruction for run().
    m.r.a = 2;     // three bytes
    m.r.x = 0x1000;
    m.r.y = 0x2000;
    // In memory the destination bank comes before the source bank, the reverse of the written
    // order.
    const uint8_t mvn[] = {0x54, 0x7F, 0x7E};  // mvn $7E,$7F
    for (size_t i = 0; i < 3; ++i) m.memory[code_at + i] = mvn[i];
    for (uint8_t i = 0; i < 3; ++i) m.memory[0x7E1000 + i] = static_cast<uint8_t>(0xA0 + i);
    m.r.pc = static_cast<uint16_t>(code_at);
    run(m, 1);
    EXPECT_EQ(m.cycles, 7u);
    EXPECT_EQ(m.r.pc, code_at & 0xFFFF) << "stays on the instruction until done";
    run(m, 2);
    EXPECT_EQ(m.cycles, 21u);
    EXPECT_EQ(m.r.pc, (code_at + 3) & 0xFFFF);
    EXPECT_EQ(m.r.a, 0xFFFF);
    EXPECT_EQ(m.r.dbr, 0x7F);
    EXPECT_EQ(m.memory[0x7F2002], 0xA2);
}

TEST(CycleLimit, StopsBeforeTheInstructionThatWouldStartPastIt) {
    machine m;
    m.memory[code_at] = 0x80;  // bra -2: a loop of 3-cycle instructions
    m.memory[code_at + 1] = 0xFE;
    m.r.pc = static_cast<uint16_t>(code_at);
    m.r.e = false;
    // Instructions start at 0, 3, 6 and 9 cycles, all below the limit; the fourth finishes at 12
    // and no fifth begins.
    m.max_cycles = 10;
    EXPECT_EQ(run(m, UINT64_MAX), stop_reason::cycle_limit);
    EXPECT_EQ(m.cycles, 12u);
    EXPECT_EQ(m.instructions, 4u);
}

}  // namespace
