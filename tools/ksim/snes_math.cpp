/*
 * Models an arithmetic unit whose results appear after a delay. A write computes the result at
 * once, and reads choose between the new and old registers by comparing `now` with ready_at.
 * Multiply and divide share product and ready_at, so starting either one replaces a pending
 * operation.
 */
#include "snes_math.h"

namespace ksim {

namespace {

constexpr uint64_t multiply_delay = 8, divide_delay = 16;

// Must run before the new results are stored, since it saves the current ones. If an operation is
// still pending, its results were never visible and are not saved: multiplies at cycles 100 and
// 104 leave the old values readable until 112.
void start(snes_math &unit, uint64_t now, uint64_t delay) {
    bool previous_done = now >= unit.ready_at;
    if (previous_done) {
        unit.old_quotient = unit.quotient;
        unit.old_product = unit.product;
    }
    unit.ready_at = now + delay;
}

}  // namespace

void snes_math_write(snes_math &unit, uint32_t addr, uint8_t value, uint64_t now) {
    switch (addr) {
    case 0x4202: unit.multiplicand = value; break;
    case 0x4203:
        start(unit, now, multiply_delay);
        // The quotient register is left alone, and 255 * 255 = 65025 still fits.
        unit.product = static_cast<uint16_t>(unit.multiplicand * value);
        break;
    case 0x4204: unit.dividend = static_cast<uint16_t>((unit.dividend & 0xFF00) | value); break;
    case 0x4205: unit.dividend = static_cast<uint16_t>((unit.dividend & 0x00FF) | value << 8); break;
    case 0x4206:
        start(unit, now, divide_delay);
        if (value == 0) {
            unit.quotient = 0xFFFF;
            unit.product = unit.dividend;
        } else {
            unit.quotient = static_cast<uint16_t>(unit.dividend / value);
            unit.product = static_cast<uint16_t>(unit.dividend % value);
        }
        break;
    default: break;
    }
}

bool snes_math_read(const snes_math &unit, uint32_t addr, uint64_t now, uint8_t &value) {
    bool ready = now >= unit.ready_at;
    uint16_t quotient = ready ? unit.quotient : unit.old_quotient;
    uint16_t product = ready ? unit.product : unit.old_product;
    switch (addr) {
    case 0x4214: value = static_cast<uint8_t>(quotient); return true;
    case 0x4215: value = static_cast<uint8_t>(quotient >> 8); return true;
    case 0x4216: value = static_cast<uint8_t>(product); return true;
    case 0x4217: value = static_cast<uint8_t>(product >> 8); return true;
    // `value` is left unchanged here.
    default: return false;
    }
}

}  // namespace ksim
