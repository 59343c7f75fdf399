// Core behaviour the vector files reach only indirectly.
#include <gtest/gtest.h>

#include "cpu.h"
#include "program.h"

namespace {

using namespace ksim;

// Loads short programs at $010000, runs each until it stops and checks registers, flags and the
// stop reason, for decimal arithmetic and for brk with and without trapping.
machine with_code(const std::vector<std::string> &lines) {
    machine m;
    std::vector<uint8_t> bytes = ksim_test::assemble_lines(lines, 0x010000);
    for (size_t i = 0; i < bytes.size(); ++i) m.memory[0x010000 + i] = bytes[i];
    reset(m, 0x010000);
    return m;
}

TEST(Decimal, SixteenBitSubtractWithBorrow) {
    machine m = with_code({"clc", "xce", "rep #$20", "sed", "sec", "lda #$0001", "sbc #$2003", "stp"});
    EXPECT_EQ(run(m, 100), stop_reason::stp);
    // In decimal, 0001 - 2003 borrows: 10001 - 2003 = 7998, and the borrow leaves carry clear.
    EXPECT_EQ(m.r.a, 0x7998);
    EXPECT_EQ(m.r.p & (flag_c | flag_n | flag_z), 0);
}

TEST(Decimal, EightBitAddCarriesOutOfTheTopDigit) {
    machine m = with_code({"sed", "clc", "lda #$58", "adc #$46", "stp"});
    EXPECT_EQ(run(m, 100), stop_reason::stp);
    // 58 + 46 = 104; the leading 1 goes to carry.
    EXPECT_EQ(m.r.a & 0xFF, 0x04);
    EXPECT_TRUE(m.r.p & flag_c);
}

TEST(Interrupts, BrkVectorsUnlessTrapped) {
    for (bool trapped : {false, true}) {
        machine m = with_code({"brk #$00"});
        m.memory[0xFFFE] = 0x00;  // emulation-mode vector: $2000
        m.memory[0xFFFF] = 0x20;
        m.memory[0x2000] = 0xDB;  // stp
        m.trap_interrupts = trapped;
        EXPECT_EQ(run(m, 100), trapped ? stop_reason::brk : stop_reason::stp);
        // The vector leads to the stp at $2000 in bank 0, so last_pc tells which path ran.
        EXPECT_EQ(m.last_pc, trapped ? 0x010000u : 0x002000u);
    }
}

}  // namespace
