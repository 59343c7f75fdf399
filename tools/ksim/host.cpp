/*
 * Carries out the requests a program makes with wdm. attach_host stores serve and the host pointer
 * in the machine; serve then switches on the operand, takes arguments from the registers and
 * writes results back at the width the m and x flags select. Exit and an unknown service both set
 * m.stop, and the host's exited and fault members tell them apart.
 */
#include "host.h"

#include <cstdio>

namespace ksim {

namespace {

enum service : uint8_t {
    put_stdout = 0x01, put_stderr = 0x02, get_stdin = 0x03, exit_program = 0x04,
    arg_sizes = 0x05, arg_copy = 0x06, cycle_counter = 0x07, instruction_counter = 0x08
};

// Results go to the full register when it is 16 bits wide, else to its low byte.
void set_a(registers &r, unsigned v) {
    r.a = static_cast<uint16_t>((r.p & flag_m) ? ((r.a & 0xFF00) | (v & 0xFF)) : v);
}
// Unlike set_a, an 8-bit index loses its high byte, since x = 1 requires XH and YH to be 0.
void set_index(registers &r, uint16_t &reg, unsigned v) {
    reg = static_cast<uint16_t>((r.p & flag_x) ? (v & 0xFF) : v);
}

// Delivers bits 0 to 47, 16 per register: $123456789 gives A = $6789, X = $2345, Y = $1 at full
// width.
void put_counter(registers &r, uint64_t value) {
    set_a(r, value & 0xFFFF);
    set_index(r, r.x, (value >> 16) & 0xFFFF);
    set_index(r, r.y, (value >> 32) & 0xFFFF);
}

void read_input(registers &r, host &h) {
    int c = std::fgetc(h.in);
    if (c == EOF) {
        // In an 8-bit A the byte $FF and end of input look alike, so the carry is what tells them
        // apart.
        set_a(r, 0xFFFF);
        r.p |= flag_c;
    } else {
        set_a(r, static_cast<unsigned>(c));
        r.p &= static_cast<uint8_t>(~flag_c);
    }
}

void give_arg_sizes(registers &r, const host &h) {
    size_t bytes = 0;
    for (const std::string &a : h.args) bytes += a.size() + 1;
    set_a(r, static_cast<unsigned>(h.args.size()));
    set_index(r, r.x, static_cast<unsigned>(bytes));
}

void copy_args(machine &m, const host &h) {
    // Y holds the bank and X the offset: Y = $7E, X = $2000 gives $7E2000.
    uint32_t addr = uint32_t(m.r.y & 0xFF) << 16 | m.r.x;
    for (const std::string &a : h.args) {
        for (char ch : a) {
            m.memory[addr] = static_cast<uint8_t>(ch);
            addr = (addr + 1) & (memory_size - 1);
        }
        m.memory[addr] = 0;
        addr = (addr + 1) & (memory_size - 1);
    }
}

void serve(machine &m, uint8_t service, void *context) {
    host &h = *static_cast<host *>(context);
    registers &r = m.r;
    switch (service) {
    case put_stdout: std::fputc(r.a & 0xFF, h.out); break;
    case put_stderr:
        // Flushing first keeps earlier standard output ahead of the error text.
        std::fflush(h.out);
        std::fputc(r.a & 0xFF, h.err);
        break;
    case get_stdin:
        std::fflush(h.out);
        read_input(r, h);
        break;
    case exit_program:
        h.exited = true;
        h.exit_status = r.a & 0xFF;
        m.stop = stop_reason::host;
        break;
    case arg_sizes: give_arg_sizes(r, h); break;
    case arg_copy: copy_args(m, h); break;
    case cycle_counter: put_counter(r, m.cycles); break;
    case instruction_counter: put_counter(r, m.instructions); break;
    default: {
        char text[48];
        std::snprintf(text, sizeof text, "unknown wdm service $%02X", service);
        h.fault = text;
        m.stop = stop_reason::host;
        break;
    }
    }
}

}  // namespace

void attach_host(machine &m, host &h) {
    m.on_wdm = serve;
    m.wdm_context = &h;
}

}  // namespace ksim
