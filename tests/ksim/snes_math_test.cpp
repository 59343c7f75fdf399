// The multiply/divide unit: results, division by zero and the delay before results appear.
#include <gtest/gtest.h>

#include "cpu.h"
#include "program.h"
#include "snes_math.h"

namespace {

using namespace ksim;

// 200 * 250 = 50000 needs both result bytes. The write to $4203 at cycle 100 starts the multiply,
// so cycle 107 still shows the initial 0 and cycle 108 the product.
TEST(SnesMath, MultiplyResultAppearsEightCyclesAfterTheStartingWrite) {
    snes_math unit;
    snes_math_write(unit, 0x4202, 200, 100);
    snes_math_write(unit, 0x4203, 250, 100);
    uint8_t lo = 0, hi = 0;
    snes_math_read(unit, 0x4216, 107, lo);
    snes_math_read(unit, 0x4217, 107, hi);
    EXPECT_EQ(lo | hi << 8, 0) << "previous result before the delay";
    snes_math_read(unit, 0x4216, 108, lo);
    snes_math_read(unit, 0x4217, 108, hi);
    EXPECT_EQ(lo | hi << 8, 50000);
}

// $4216 serves both operations: it holds the product 15 until the divide started at cycle 60
// completes at 76, then the remainder. 0x3039 is 12345 = 123 * 100 + 45.
TEST(SnesMath, DivideGivesQuotientAndRemainderAfterSixteenCycles) {
    snes_math unit;
    snes_math_write(unit, 0x4202, 3, 0);
    snes_math_write(unit, 0x4203, 5, 0);  // previous result 15
    snes_math_write(unit, 0x4204, 0x39, 50);
    snes_math_write(unit, 0x4205, 0x30, 50);  // 12345
    snes_math_write(unit, 0x4206, 100, 60);
    uint8_t v = 0;
    snes_math_read(unit, 0x4216, 75, v);
    EXPECT_EQ(v, 15) << "the multiply's product until the divide completes";
    uint8_t q_lo, q_hi, r_lo, r_hi;
    snes_math_read(unit, 0x4214, 76, q_lo);
    snes_math_read(unit, 0x4215, 76, q_hi);
    snes_math_read(unit, 0x4216, 76, r_lo);
    snes_math_read(unit, 0x4217, 76, r_hi);
    EXPECT_EQ(q_lo | q_hi << 8, 123);
    EXPECT_EQ(r_lo | r_hi << 8, 45);
}

// The dividend 0x1234 is written low byte first and must come back whole as the remainder.
TEST(SnesMath, DivisionByZeroGivesAllOnesAndTheDividend) {
    snes_math unit;
    snes_math_write(unit, 0x4204, 0x34, 0);
    snes_math_write(unit, 0x4205, 0x12, 0);
    snes_math_write(unit, 0x4206, 0, 0);
    uint8_t q_lo, q_hi, r_lo, r_hi;
    snes_math_read(unit, 0x4214, 16, q_lo);
    snes_math_read(unit, 0x4215, 16, q_hi);
    snes_math_read(unit, 0x4216, 16, r_lo);
    snes_math_read(unit, 0x4217, 16, r_hi);
    EXPECT_EQ(q_lo | q_hi << 8, 0xFFFF);
    EXPECT_EQ(r_lo | r_hi << 8, 0x1234);
}

// Through the core: the store to $4203 and the loads are timed by the instructions' cycles.
TEST(SnesMath, CpuSeesTheDelayAndPlainMemoryWithoutTheUnit) {
    const std::vector<std::string> code = {
        "lda #$07", "sta $4202", "lda #$06", "sta $4203",  // sta abs: 4 cycles
        "ldx $4216",                                        // 4 cycles later: too early
        "ldy $4216",                                        // 8 cycles later: ready
        "stp"};
    // The same program runs with the unit and without it, so the second pass shows that these
    // addresses are ordinary memory when no unit is attached.
    for (bool mapped : {true, false}) {
        machine m;
        // There is no rep line, so the immediates are encoded as single bytes.
        std::vector<uint8_t> bytes = ksim_test::assemble_lines(code, 0x010000);
        for (size_t i = 0; i < bytes.size(); ++i) m.memory[0x010000 + i] = bytes[i];
        m.memory[0x4216] = 0x55;  // what plain memory holds
        reset(m, 0x010000);
        if (mapped) m.math = std::make_unique<snes_math>();
        EXPECT_EQ(run(m, 100), stop_reason::stp);
        // With the unit, X is loaded too early and gets the old 0, while Y gets 7 * 6 = 42.
        // Without it both loads find the 0x55 stored above.
        EXPECT_EQ(m.r.x, mapped ? 0x00 : 0x55);
        EXPECT_EQ(m.r.y, mapped ? 42 : 0x55);
    }
}

}  // namespace
