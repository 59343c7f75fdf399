// The 65816 core: registers, the flat 16 MiB memory and the instruction loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "snes_math.h"

namespace ksim {

enum flag : uint8_t {
    flag_c = 0x01, flag_z = 0x02, flag_i = 0x04, flag_d = 0x08,
    flag_x = 0x10, flag_m = 0x20, flag_v = 0x40, flag_n = 0x80
};

struct registers {
    uint16_t a = 0, x = 0, y = 0, s = 0x01FF, d = 0, pc = 0;
    uint8_t dbr = 0, pbr = 0, p = 0x34;
    bool e = true;
};

// Why run() returned.
enum class stop_reason : uint8_t {
    none,          // still running
    step_limit,    // the requested number of instructions ran
    cycle_limit,   // the cycle counter reached machine::max_cycles
    stp,           // STP executed
    wai,           // WAI executed (nothing can wake the processor)
    brk,           // BRK with trap_interrupts
    cop,           // COP with trap_interrupts
    host           // the wdm handler stopped the machine (exit or fault)
};

constexpr uint32_t memory_size = 1u << 24;

struct machine;
// Called for `wdm` when set; the service byte is the operand. PC already points past the wdm.
using wdm_handler = void (*)(machine &m, uint8_t service, void *context);

struct machine {
    registers r;
    std::unique_ptr<uint8_t[]> memory{new uint8_t[memory_size]()};
    uint64_t cycles = 0, instructions = 0;
    uint64_t max_cycles = UINT64_MAX;
    bool trap_interrupts = false;   // BRK and COP stop the run instead of vectoring
    wdm_handler on_wdm = nullptr;   // without one, wdm is the 2-cycle no-operation
    void *wdm_context = nullptr;
    std::unique_ptr<snes_math> math;  // set when the multiply/divide unit is mapped
    stop_reason stop = stop_reason::none;
    uint32_t last_pc = 0;  // address of the instruction that stopped the run
};

// Executes instructions until one of the stop reasons (at most max_instructions of them).
// A block move counts one instruction per byte moved, as the processor fetches it once per byte.
stop_reason run(machine &m, uint64_t max_instructions);

// Emulation-mode state the reset leaves: E=1, m=x=1, S=$01FF, D=0, DBR=0.
void reset(machine &m, uint32_t entry);

// Keeps the register invariants of the mode (E=1: m=x=1 and SH=$01; x=1: XH=YH=0).
void normalize(registers &r);

}  // namespace ksim
