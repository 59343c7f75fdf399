// Instruction loop of the 65816. The registers live in a local working copy while the loop runs
// so that the compiler can keep them in machine registers; memory is one flat 16 MiB array and
// only the multiply/divide unit (when mapped) intercepts accesses.
#include "cpu.h"

#include "opcodes.h"

namespace ksim {

namespace {

// An effective address and the mask inside which the address of its second byte wraps:
// $FFFF for bank-0 and in-bank operands (direct page, stack, immediate), $FFFFFF otherwise.
struct ea {
    uint32_t addr;
    uint32_t wrap;
};

// The wrap value is also an arithmetic mask in next(), so it must be of the form 2^n - 1.
constexpr uint32_t in_bank = 0xFFFF, linear = 0xFFFFFF;

enum class alu_op { ora, and_, eor, adc, sta, lda, cmp, sbc };
enum class rmw_op { asl, rol, lsr, ror, inc, dec, tsb, trb };

// Works on a copy of the machine's registers and counters, while memory and the math unit are
// shared with the machine. Until store_back() runs, the machine holds stale registers, so anything
// outside that looks at them has to come after that call.
struct core {
    machine &m;
    uint8_t *mem;
    registers r;
    uint64_t cycles;
    uint64_t instructions;
    snes_math *math;
    // Any value but none ends the loop in run() after the current instruction. store_back() does
    // not copy it; run() hands it to the machine.
    stop_reason stop = stop_reason::none;

    explicit core(machine &mach)
        : m(mach), mem(mach.memory.get()), r(mach.r), cycles(mach.cycles),
          instructions(mach.instructions), math(mach.math.get()) {}

    // Called before a WDM handler runs and once when the loop ends, the two points where outside
    // code sees the machine.
    void store_back() {
        m.r = r;
        m.cycles = cycles;
        m.instructions = instructions;
    }

    // ---- memory -------------------------------------------------------------------------
    uint8_t rd(uint32_t a) {
        uint8_t v;
        // The unit may decline an address inside its range by returning false; v is then unused
        // and the byte comes from plain memory. The cycle count goes along so that the unit can
        // tell how far an operation has got.
        if (math && is_snes_math_address(a) && snes_math_read(*math, a, cycles, v)) return v;
        return mem[a];
    }
    void wr(uint32_t a, uint8_t v) {
        // A write to the unit also lands in the memory array, so a later read that the unit
        // declines returns the byte last written.
        if (math && is_snes_math_address(a)) snes_math_write(*math, a, v, cycles);
        mem[a] = v;
    }
    // Bits outside the mask stay and those inside wrap. An in-bank operand at $01FFFF has its
    // second byte at $010000, while a linear one goes on to $020000; a linear $FFFFFF wraps to 0.
    static uint32_t next(ea e) { return (e.addr & ~e.wrap) | ((e.addr + 1) & e.wrap); }
    uint16_t rd16(ea e) { return static_cast<uint16_t>(rd(e.addr) | rd(next(e)) << 8); }
    // The low byte goes out first, which matters when the address belongs to the math unit, as it
    // sees two separate writes in that order.
    void wr16(ea e, uint16_t v) {
        wr(e.addr, static_cast<uint8_t>(v));
        wr(next(e), static_cast<uint8_t>(v >> 8));
    }

    bool m8() const { return r.p & flag_m; }
    bool x8() const { return r.p & flag_x; }
    static unsigned mask(bool narrow) { return narrow ? 0xFF : 0xFFFF; }
    static unsigned top(bool narrow) { return narrow ? 0x80 : 0x8000; }

    uint16_t read_w(ea e, bool narrow) { return narrow ? rd(e.addr) : rd16(e); }
    void write_w(ea e, uint16_t v, bool narrow) {
        if (narrow) wr(e.addr, static_cast<uint8_t>(v));
        else wr16(e, v);
    }

    // ---- instruction stream (PC wraps inside the program bank) ----------------------------
    uint32_t pc_addr(unsigned k) const { return uint32_t(r.pbr) << 16 | ((r.pc + k) & 0xFFFF); }
    // Operand bytes are addressed relative to the opcode, so op8(), op16() and op24() must be
    // called before advance() or any change of pc or pbr. They read the array directly and never
    // ask the math unit.
    uint8_t op8() const { return mem[pc_addr(1)]; }
    uint16_t op16() const { return static_cast<uint16_t>(mem[pc_addr(1)] | mem[pc_addr(2)] << 8); }
    uint32_t op24() const { return op16() | uint32_t(mem[pc_addr(3)]) << 16; }
    // The cast keeps PC inside its bank: $FFFF plus 2 gives $0001 and pbr stays the same.
    void advance(unsigned n) { r.pc = static_cast<uint16_t>(r.pc + n); }

    // ---- flags --------------------------------------------------------------------------
    void set_flag(uint8_t f, bool on) { r.p = static_cast<uint8_t>(on ? (r.p | f) : (r.p & ~f)); }
    void nz(unsigned v, bool narrow) {
        // Bit 7 or bit 15 is brought down to position $80, where the N flag sits, so it can be
        // merged without a test. In wide mode bits above 15 are ignored, so an increment that
        // gives $10000 counts as zero and not negative.
        unsigned n = narrow ? (v & 0x80) : ((v >> 8) & 0x80);
        bool zero = (v & mask(narrow)) == 0;
        r.p = static_cast<uint8_t>((r.p & ~(flag_n | flag_z)) | n | (zero ? flag_z : 0));
    }
    void set_p(unsigned v) {
        // Emulation mode has no 16-bit registers, so M and X cannot be cleared there, whether by
        // PLP, REP or RTI.
        if (r.e) v |= flag_m | flag_x;
        r.p = static_cast<uint8_t>(v);
        // Narrow index registers always have a zero high byte. The addressing modes add r.x and
        // r.y without masking and rely on this, so every path that sets X must clear the high
        // bytes. The high half of A, by contrast, survives a switch to 8 bits.
        if (r.p & flag_x) {
            r.x &= 0xFF;
            r.y &= 0xFF;
        }
    }

    // ---- addressing modes; each consumes its operand bytes --------------------------------
    // Direct page: in emulation mode with DL = 0 the old modes stay inside the page DH:00-FF.
    uint32_t dp_addr(unsigned off) const {
        // The offset may already include an index and exceed $FF. With D = $0300, operand $F0 and
        // X = $20 the sum is $110: this line gives $0310, the native path below gives $0410.
        if (r.e && (r.d & 0xFF) == 0) return (r.d & 0xFF00) | (off & 0xFF);
        return (r.d + off) & 0xFFFF;
    }
    uint16_t dp_pointer(unsigned off) {
        // Each byte goes through dp_addr() on its own, so in the page-bound case a pointer at
        // offset $FF takes its high byte from offset $00 of the same page.
        return static_cast<uint16_t>(rd(dp_addr(off)) | rd(dp_addr(off + 1)) << 8);
    }
    uint16_t bank0_word(uint32_t a) {
        // Both bytes are masked separately, so a word at $FFFF continues at $0000 and callers may
        // pass sums that run past 16 bits.
        return static_cast<uint16_t>(rd(a & 0xFFFF) | rd((a + 1) & 0xFFFF) << 8);
    }
    uint32_t bank0_long(uint32_t a) { return bank0_word(a) | uint32_t(rd((a + 2) & 0xFFFF)) << 16; }
    uint32_t data_bank() const { return uint32_t(r.dbr) << 16; }
    // Page-crossing cycle of indexed reads when the index is 8 bits (16-bit: in the table).
    void page_cycle(unsigned base, unsigned index) {
        // Base $12F0 with index $20 gives $F0 + $20 = $110, which leaves the page and costs a
        // cycle. Only the low byte of the base counts.
        if (x8() && (base & 0xFF) + index > 0xFF) ++cycles;
    }

    // Gives the address of the operand, not its value, so immediate instructions share the read
    // path of the memory ones. The width passed here must match the width of the later read, or PC
    // and operand get out of step.
    ea imm(bool narrow) {
        ea e{pc_addr(1), in_bank};
        advance(narrow ? 2 : 3);
        return e;
    }
    // The address is computed before advance(), because op8() depends on PC still pointing at the
    // opcode; the other modes keep the same order.
    ea a_dp() { ea e{dp_addr(op8()), in_bank}; advance(2); return e; }
    ea a_dpx() { ea e{dp_addr(op8() + r.x), in_bank}; advance(2); return e; }
    ea a_dpy() { ea e{dp_addr(op8() + r.y), in_bank}; advance(2); return e; }
    ea a_dpind() {
        uint16_t p = dp_pointer(op8());
        advance(2);
        // The pointer holds 16 bits and the bank comes from DBR. The result is linear, so a 16-bit
        // operand at $FFFF takes its high byte from the next bank.
        return {data_bank() | p, linear};
    }
    // (dp,x) in emulation mode reads the pointer's high byte from the page of its low byte
    // even when DL is not zero (the vectors taken on the processor show $02FF then $0200).
    uint16_t dp_x_pointer(unsigned off) {
        if (!r.e || (r.d & 0xFF) == 0) return dp_pointer(off);
        // With D = $0201 and an offset of $FE the low byte is at $02FF, and the high byte wraps to
        // $0200 instead of $0300.
        uint32_t lo = (r.d + off) & 0xFFFF;
        return static_cast<uint16_t>(rd(lo) | rd((lo & 0xFF00) | ((lo + 1) & 0xFF)) << 8);
    }
    ea a_dpxind() {
        uint16_t p = dp_x_pointer(op8() + r.x);
        advance(2);
        return {data_bank() | p, linear};
    }
    ea a_dpindy(bool page_rule) {
        uint16_t p = dp_pointer(op8());
        advance(2);
        if (page_rule) page_cycle(p, r.y);
        // The index is added to the full 24-bit address, so it can carry into the bank: DBR $7E,
        // pointer $FFF0 and Y = $20 give $7F0010.
        return {((data_bank() | p) + r.y) & linear, linear};
    }
    ea a_dplong() {
        // The long pointer is a 65816 mode, so it skips dp_addr() and its three bytes wrap only at
        // the end of bank 0, even in emulation mode.
        uint32_t p = bank0_long(r.d + op8());
        advance(2);
        return {p, linear};
    }
    ea a_dplongy() {
        uint32_t p = bank0_long(r.d + op8());
        advance(2);
        return {(p + r.y) & linear, linear};
    }
    ea a_abs() { ea e{data_bank() | op16(), linear}; advance(3); return e; }
    ea a_abs_indexed(uint16_t index, bool page_rule) {
        uint16_t base = op16();
        advance(3);
        if (page_rule) page_cycle(base, index);
        // As in (dp),y, the carry goes into the bank. DBR itself does not change.
        return {((data_bank() | base) + index) & linear, linear};
    }
    ea a_absx(bool page_rule) { return a_abs_indexed(r.x, page_rule); }
    ea a_absy(bool page_rule) { return a_abs_indexed(r.y, page_rule); }
    ea a_long() { ea e{op24(), linear}; advance(4); return e; }
    ea a_longx() { ea e{(op24() + r.x) & linear, linear}; advance(4); return e; }
    // Stack-relative operands stay in bank 0 and are not held inside page 1 in emulation mode.
    ea a_sr() { ea e{(r.s + op8()) & 0xFFFFu, in_bank}; advance(2); return e; }
    ea a_srindy() {
        uint16_t p = bank0_word(r.s + op8());
        advance(2);
        return {((data_bank() | p) + r.y) & linear, linear};
    }

    // ---- accumulator and memory operations ------------------------------------------------
    void set_a(unsigned v) {
        // An 8-bit result replaces only the low half: with A = $1234, loading $56 leaves $1256.
        // XBA and TCD can still reach the high half.
        if (m8()) r.a = static_cast<uint16_t>((r.a & 0xFF00) | (v & 0xFF));
        else r.a = static_cast<uint16_t>(v);
        nz(v, m8());
    }
    void set_x(unsigned v) { r.x = static_cast<uint16_t>(v & mask(x8())); nz(v, x8()); }
    void set_y(unsigned v) { r.y = static_cast<uint16_t>(v & mask(x8())); nz(v, x8()); }

    // Decimal addition digit by digit; V comes from the sum before the top digit's adjustment.
    unsigned decimal_add(unsigned a, unsigned b, bool subtract, bool narrow) {
        // The initial carry is taken straight from P, which works because the carry flag is bit 0.
        // For subtraction the caller passes b already complemented.
        unsigned digits = narrow ? 2 : 4, carry = r.p & flag_c, result = 0;
        bool overflow = false;
        for (unsigned i = 0; i < digits; ++i) {
            unsigned shift = 4 * i;
            unsigned sum = ((a >> shift) & 0xF) + ((b >> shift) & 0xF) + carry;
            // V needs the top digit before correction, joined to the lower digits that are already
            // corrected.
            if (i == digits - 1) {
                unsigned raw = result | sum << shift;
                overflow = (~(a ^ b) & (a ^ raw) & top(narrow)) != 0;
            }
            if (subtract) {
                // A digit sum of 15 or less means a borrow, and subtracting 6 brings it back to
                // decimal. For $42 - $15 with carry set, b is $EA: 2 + 10 + 1 = 13 borrows and
                // becomes 7, then 4 + 14 + 0 = 18 leaves 2, giving $27 with carry set.
                carry = sum > 15;
                if (!carry) sum -= 6;
            } else {
                // Adding 6 skips the six codes above 9. For $19 + $28: 9 + 8 = 17 becomes 23, so
                // digit 7 and carry 1, then 1 + 2 + 1 = 4, giving $47.
                if (sum > 9) sum += 6;
                carry = sum > 15;
            }
            result |= (sum & 0xF) << shift;
        }
        set_flag(flag_c, carry);
        set_flag(flag_v, overflow);
        return result;
    }
    void add(unsigned v, bool subtract) {
        bool narrow = m8();
        // Subtraction is addition of the complement, with carry meaning no borrow. In binary, $10
        // - $20 with carry set is $10 + $DF + 1 = $F0 with no carry out, so C is clear.
        unsigned a = r.a & mask(narrow), b = (subtract ? ~v : v) & mask(narrow);
        unsigned result;
        if (r.p & flag_d) {
            result = decimal_add(a, b, subtract, narrow);
        } else {
            result = a + b + (r.p & flag_c);
            // Overflow means both inputs have the same sign and the result has the other: $50 +
            // $50 = $A0 sets V in 8 bits. It must be worked out from the unmasked sum along with
            // the carry, before set_a() changes r.a.
            set_flag(flag_v, (~(a ^ b) & (a ^ result) & top(narrow)) != 0);
            set_flag(flag_c, result > mask(narrow));
        }
        set_a(result & mask(narrow));
    }
    void compare(unsigned reg, unsigned v, bool narrow) {
        reg &= mask(narrow);
        v &= mask(narrow);
        // Carry set means reg >= v as unsigned numbers. Unlike SBC, a comparison takes no carry
        // in, ignores decimal mode and leaves V alone.
        set_flag(flag_c, reg >= v);
        nz((reg - v) & mask(narrow), narrow);
    }
    void alu(alu_op op, ea e) {
        // Stores leave before the read below, so the target is only written and no flag changes.
        if (op == alu_op::sta) {
            write_w(e, r.a, m8());
            return;
        }
        unsigned v = read_w(e, m8());
        switch (op) {
        // The high half of r.a may take part here in 8-bit mode; set_a() drops it and derives the
        // flags from the low byte alone.
        case alu_op::ora: set_a(r.a | v); break;
        case alu_op::and_: set_a(r.a & v); break;
        case alu_op::eor: set_a(r.a ^ v); break;
        case alu_op::adc: add(v, false); break;
        case alu_op::sbc: add(v, true); break;
        case alu_op::lda: set_a(v); break;
        case alu_op::cmp: compare(r.a, v, m8()); break;
        case alu_op::sta: break;
        }
    }
    void bit(ea e, bool immediate) {
        bool narrow = m8();
        unsigned v = read_w(e, narrow);
        set_flag(flag_z, (r.a & v & mask(narrow)) == 0);
        // The immediate form affects only Z. The memory forms also copy the top two bits of the
        // operand, not of the AND, into N and V.
        if (immediate) return;
        set_flag(flag_n, v & top(narrow));
        set_flag(flag_v, v & (top(narrow) >> 1));
    }
    unsigned modify(rmw_op op, unsigned v, bool narrow) {
        unsigned msk = mask(narrow), res = 0;
        v &= msk;
        switch (op) {
        case rmw_op::asl: res = (v << 1) & msk; set_flag(flag_c, v & top(narrow)); break;
        // The result is built before set_flag() because it needs the old carry as its lowest bit;
        // ROR keeps the same order for its top bit.
        case rmw_op::rol: res = ((v << 1) | (r.p & flag_c)) & msk; set_flag(flag_c, v & top(narrow)); break;
        case rmw_op::lsr: res = v >> 1; set_flag(flag_c, v & 1); break;
        case rmw_op::ror:
            res = (v >> 1) | ((r.p & flag_c) ? top(narrow) : 0);
            set_flag(flag_c, v & 1);
            break;
        case rmw_op::inc: res = (v + 1) & msk; break;
        case rmw_op::dec: res = (v - 1) & msk; break;
        // TSB and TRB return early, past nz(): Z tells whether A and the old value had common
        // bits, and N stays as it was.
        case rmw_op::tsb: set_flag(flag_z, (r.a & v) == 0); return (v | r.a) & msk;
        case rmw_op::trb: set_flag(flag_z, (r.a & v) == 0); return v & ~r.a & msk;
        }
        nz(res, narrow);
        return res;
    }
    void rmw(rmw_op op, ea e) {
        bool narrow = m8();
        // The same address serves the read and the write, so the addressing mode runs once and PC
        // moves once.
        write_w(e, static_cast<uint16_t>(modify(op, read_w(e, narrow), narrow)), narrow);
    }
    void rmw_a(rmw_op op) {
        unsigned res = modify(op, r.a, m8());
        // The high half of A is put back in 8-bit mode, as modify() returns only the masked low
        // byte. PC is not moved here; the opcode cases do that.
        r.a = static_cast<uint16_t>(m8() ? ((r.a & 0xFF00) | res) : res);
    }
    void store(ea e, uint16_t v, bool narrow) { write_w(e, v, narrow); }

    // ---- stack: "old" operations wrap inside page 1 in emulation mode, "new" ones use
    // 16-bit addresses and force SH back to $01 afterwards -------------------------------------
    void push_old(unsigned v) {
        wr(r.s, static_cast<uint8_t>(v));
        // In emulation mode a push at $0100 leaves S at $01FF.
        r.s = static_cast<uint16_t>(r.e ? (0x100 | ((r.s - 1) & 0xFF)) : (r.s - 1));
    }
    uint8_t pull_old() {
        r.s = static_cast<uint16_t>(r.e ? (0x100 | ((r.s + 1) & 0xFF)) : (r.s + 1));
        return rd(r.s);
    }
    // The high byte goes first so that the word lies in memory low byte first; the 16-bit pulls
    // read it back in the opposite order.
    void push16_old(unsigned v) { push_old(v >> 8); push_old(v & 0xFF); }
    uint16_t pull16_old() {
        unsigned lo = pull_old();
        return static_cast<uint16_t>(lo | pull_old() << 8);
    }
    void push_new(unsigned v) {
        wr(r.s, static_cast<uint8_t>(v));
        // S may leave page 1 in the middle of an emulation-mode instruction, so each opcode that
        // uses these helpers must call end_new() after its last push or pull.
        r.s = static_cast<uint16_t>(r.s - 1);
    }
    uint8_t pull_new() {
        r.s = static_cast<uint16_t>(r.s + 1);
        return rd(r.s);
    }
    void push16_new(unsigned v) { push_new(v >> 8); push_new(v & 0xFF); }
    uint16_t pull16_new() {
        unsigned lo = pull_new();
        return static_cast<uint16_t>(lo | pull_new() << 8);
    }
    void end_new() {
        // With S = $0100 in emulation mode, JSL writes to $0100, $00FF and $00FE and leaves $00FD,
        // which becomes $01FD here. Doing this between the bytes would change where they go.
        if (r.e) r.s = static_cast<uint16_t>(0x100 | (r.s & 0xFF));
    }

    // ---- control flow -------------------------------------------------------------------
    void branch(bool taken) {
        // The displacement is signed and counts from the instruction after the branch. Both the
        // target and that address are cut to 16 bits, so a branch never leaves its bank.
        uint16_t next_pc = static_cast<uint16_t>(r.pc + 2);
        if (!taken) {
            r.pc = next_pc;
            return;
        }
        uint16_t target = static_cast<uint16_t>(next_pc + static_cast<int8_t>(op8()));
        ++cycles;
        // Crossing a page costs a further cycle only in emulation mode, and is judged from the
        // next instruction, not from the branch.
        if (r.e && ((target ^ next_pc) & 0xFF00)) ++cycles;
        r.pc = target;
    }
    void bra() {
        uint16_t next_pc = static_cast<uint16_t>(r.pc + 2);
        uint16_t target = static_cast<uint16_t>(next_pc + static_cast<int8_t>(op8()));
        // No taken cycle is added here, as BRA has no untaken case that its fixed count would have
        // to tell apart.
        if (r.e && ((target ^ next_pc) & 0xFF00)) ++cycles;
        r.pc = target;
    }
    void interrupt(uint16_t native_vector, uint16_t emulation_vector) {
        // BRK and COP return past a signature byte, hence 2 although the opcode is one byte.
        uint16_t ret = static_cast<uint16_t>(r.pc + 2);
        // The program bank is saved only in native mode, and rti() tests the same flag to pull it.
        // The two must agree or the stack gets out of step.
        if (!r.e) push_old(r.pbr);
        push16_old(ret);
        push_old(r.p);
        // P is changed only after it was pushed, so RTI brings back the caller's interrupt and
        // decimal flags.
        r.p = static_cast<uint8_t>((r.p | flag_i) & ~flag_d);
        r.pbr = 0;
        uint16_t vector = r.e ? emulation_vector : native_vector;
        r.pc = bank0_word(vector);
    }
    void rti() {
        // P comes off first, and set_p() truncates X and Y at once if it turns on 8-bit indexes.
        set_p(pull_old());
        r.pc = pull16_old();
        if (!r.e) r.pbr = pull_old();
    }
    uint16_t pbr_word(unsigned off) {
        uint32_t bank = uint32_t(r.pbr) << 16;
        return static_cast<uint16_t>(rd(bank | (off & 0xFFFF)) | rd(bank | ((off + 1) & 0xFFFF)) << 8);
    }
    void block_move(int step) {
        // The destination bank is the first operand byte and the source bank the second.
        uint8_t dst = mem[pc_addr(1)], src = mem[pc_addr(2)];
        wr(uint32_t(dst) << 16 | r.y, rd(uint32_t(src) << 16 | r.x));
        r.dbr = dst;
        unsigned msk = mask(x8());
        r.x = static_cast<uint16_t>((r.x + step) & msk);
        r.y = static_cast<uint16_t>((r.y + step) & msk);
        r.a = static_cast<uint16_t>(r.a - 1);
        // Each pass moves one byte and leaves PC on the instruction until the count runs out, so
        // the loop in run() fetches it again, charges its cycles and can stop at a limit midway. A
        // holds the count less one, in all 16 bits even when M is set: A = $0002 moves three
        // bytes, and A ends as $FFFF.
        if (r.a == 0xFFFF) advance(3);
    }
    void xce() {
        // The old carry is saved first, since the next line overwrites it with the old mode.
        bool carry = r.p & flag_c;
        set_flag(flag_c, r.e);
        r.e = carry;
        // Only entering emulation forces anything. On leaving it, M and X stay set until REP
        // clears them.
        if (r.e) {
            r.p |= flag_m | flag_x;
            r.x &= 0xFF;
            r.y &= 0xFF;
            r.s = static_cast<uint16_t>(0x100 | (r.s & 0xFF));
        }
    }
    void wdm() {
        uint8_t service = op8();
        // PC moves before the handler runs, so the handler sees the address of the next
        // instruction and may redirect it.
        advance(2);
        if (!m.on_wdm) return;
        store_back();
        m.on_wdm(m, service, m.wdm_context);
        // Only the registers are taken back. Counters changed by the handler are overwritten by
        // the next store_back(), and a handler that changes P or E must itself leave the register
        // widths consistent, as nothing adjusts them here.
        r = m.r;
        if (m.stop != stop_reason::none) stop = m.stop;
    }

    void execute(uint8_t op);
};

// One case for each addressing mode shared by the eight accumulator operations, whose opcodes
// differ only in the base. The immediate form is left out because $89 is BIT, not a store.
// page_rule is false for stores, which take the index cycle whether or not a page is crossed.
#define KSIM_ALU_GROUP(base, kind, page_rule)                      \
    case base + 0x01: alu(kind, a_dpxind()); break;                \
    case base + 0x03: alu(kind, a_sr()); break;                    \
    case base + 0x05: alu(kind, a_dp()); break;                    \
    case base + 0x07: alu(kind, a_dplong()); break;                \
    case base + 0x0D: alu(kind, a_abs()); break;                   \
    case base + 0x0F: alu(kind, a_long()); break;                  \
    case base + 0x11: alu(kind, a_dpindy(page_rule)); break;       \
    case base + 0x12: alu(kind, a_dpind()); break;                 \
    case base + 0x13: alu(kind, a_srindy()); break;                \
    case base + 0x15: alu(kind, a_dpx()); break;                   \
    case base + 0x17: alu(kind, a_dplongy()); break;               \
    case base + 0x19: alu(kind, a_absy(page_rule)); break;         \
    case base + 0x1D: alu(kind, a_absx(page_rule)); break;         \
    case base + 0x1F: alu(kind, a_longx()); break;

// The indexed absolute form passes false because read-modify-write instructions do not depend on a
// page crossing.
#define KSIM_RMW_GROUP(base, kind)                                 \
    case base + 0x06: rmw(kind, a_dp()); break;                    \
    case base + 0x0E: rmw(kind, a_abs()); break;                   \
    case base + 0x16: rmw(kind, a_dpx()); break;                   \
    case base + 0x1E: rmw(kind, a_absx(false)); break;

void core::execute(uint8_t op) {
    switch (op) {
    KSIM_ALU_GROUP(0x00, alu_op::ora, true)
    KSIM_ALU_GROUP(0x20, alu_op::and_, true)
    KSIM_ALU_GROUP(0x40, alu_op::eor, true)
    KSIM_ALU_GROUP(0x60, alu_op::adc, true)
    KSIM_ALU_GROUP(0x80, alu_op::sta, false)
    KSIM_ALU_GROUP(0xA0, alu_op::lda, true)
    KSIM_ALU_GROUP(0xC0, alu_op::cmp, true)
    KSIM_ALU_GROUP(0xE0, alu_op::sbc, true)
    case 0x09: alu(alu_op::ora, imm(m8())); break;
    case 0x29: alu(alu_op::and_, imm(m8())); break;
    case 0x49: alu(alu_op::eor, imm(m8())); break;
    case 0x69: alu(alu_op::adc, imm(m8())); break;
    case 0xA9: alu(alu_op::lda, imm(m8())); break;
    case 0xC9: alu(alu_op::cmp, imm(m8())); break;
    case 0xE9: alu(alu_op::sbc, imm(m8())); break;

    KSIM_RMW_GROUP(0x00, rmw_op::asl)
    KSIM_RMW_GROUP(0x20, rmw_op::rol)
    KSIM_RMW_GROUP(0x40, rmw_op::lsr)
    KSIM_RMW_GROUP(0x60, rmw_op::ror)
    KSIM_RMW_GROUP(0xC0, rmw_op::dec)
    KSIM_RMW_GROUP(0xE0, rmw_op::inc)
    case 0x04: rmw(rmw_op::tsb, a_dp()); break;
    case 0x0C: rmw(rmw_op::tsb, a_abs()); break;
    case 0x14: rmw(rmw_op::trb, a_dp()); break;
    case 0x1C: rmw(rmw_op::trb, a_abs()); break;
    case 0x0A: rmw_a(rmw_op::asl); advance(1); break;
    case 0x2A: rmw_a(rmw_op::rol); advance(1); break;
    case 0x4A: rmw_a(rmw_op::lsr); advance(1); break;
    case 0x6A: rmw_a(rmw_op::ror); advance(1); break;
    case 0x1A: rmw_a(rmw_op::inc); advance(1); break;
    case 0x3A: rmw_a(rmw_op::dec); advance(1); break;

    case 0x24: bit(a_dp(), false); break;
    case 0x2C: bit(a_abs(), false); break;
    case 0x34: bit(a_dpx(), false); break;
    case 0x3C: bit(a_absx(true), false); break;
    case 0x89: bit(imm(m8()), true); break;

    case 0x64: store(a_dp(), 0, m8()); break;
    case 0x74: store(a_dpx(), 0, m8()); break;
    case 0x9C: store(a_abs(), 0, m8()); break;
    case 0x9E: store(a_absx(false), 0, m8()); break;

    case 0xA0: set_y(read_w(imm(x8()), x8())); break;
    case 0xA4: set_y(read_w(a_dp(), x8())); break;
    case 0xAC: set_y(read_w(a_abs(), x8())); break;
    case 0xB4: set_y(read_w(a_dpx(), x8())); break;
    case 0xBC: set_y(read_w(a_absx(true), x8())); break;
    case 0xA2: set_x(read_w(imm(x8()), x8())); break;
    case 0xA6: set_x(read_w(a_dp(), x8())); break;
    case 0xAE: set_x(read_w(a_abs(), x8())); break;
    case 0xB6: set_x(read_w(a_dpy(), x8())); break;
    case 0xBE: set_x(read_w(a_absy(true), x8())); break;
    case 0x84: store(a_dp(), r.y, x8()); break;
    case 0x8C: store(a_abs(), r.y, x8()); break;
    case 0x94: store(a_dpx(), r.y, x8()); break;
    case 0x86: store(a_dp(), r.x, x8()); break;
    case 0x8E: store(a_abs(), r.x, x8()); break;
    case 0x96: store(a_dpy(), r.x, x8()); break;
    case 0xC0: compare(r.y, read_w(imm(x8()), x8()), x8()); break;
    case 0xC4: compare(r.y, read_w(a_dp(), x8()), x8()); break;
    case 0xCC: compare(r.y, read_w(a_abs(), x8()), x8()); break;
    case 0xE0: compare(r.x, read_w(imm(x8()), x8()), x8()); break;
    case 0xE4: compare(r.x, read_w(a_dp(), x8()), x8()); break;
    case 0xEC: compare(r.x, read_w(a_abs(), x8()), x8()); break;

    case 0x10: branch(!(r.p & flag_n)); break;
    case 0x30: branch(r.p & flag_n); break;
    case 0x50: branch(!(r.p & flag_v)); break;
    case 0x70: branch(r.p & flag_v); break;
    case 0x90: branch(!(r.p & flag_c)); break;
    case 0xB0: branch(r.p & flag_c); break;
    case 0xD0: branch(!(r.p & flag_z)); break;
    case 0xF0: branch(r.p & flag_z); break;
    case 0x80: bra(); break;
    // The 16-bit displacement is added without sign extension, since the sum is cut to 16 bits:
    // $FFFD acts as -3 and jumps to the instruction itself.
    case 0x82: r.pc = static_cast<uint16_t>(r.pc + 3 + op16()); break;

    case 0x4C: r.pc = op16(); break;
    case 0x5C: {
        uint32_t target = op24();
        r.pbr = static_cast<uint8_t>(target >> 16);
        r.pc = static_cast<uint16_t>(target);
        break;
    }
    case 0x6C: r.pc = bank0_word(op16()); break;
    // The jump table is read from the program bank, unlike the plain indirect jumps, whose
    // pointers are in bank 0.
    case 0x7C: r.pc = pbr_word(op16() + r.x); break;
    case 0xDC: {
        uint32_t target = bank0_long(op16());
        r.pbr = static_cast<uint8_t>(target >> 16);
        r.pc = static_cast<uint16_t>(target);
        break;
    }
    case 0x20: {
        uint16_t target = op16();
        // The pushed address is that of the last byte of the JSR, and RTS adds 1 after pulling it.
        // JSL and RTL follow the same convention.
        push16_old(r.pc + 2);
        r.pc = target;
        break;
    }
    case 0x22: {
        uint32_t target = op24();
        // The bank is pushed before the address, so RTL pulls the address first and then the bank.
        push_new(r.pbr);
        push16_new(r.pc + 3);
        end_new();
        r.pbr = static_cast<uint8_t>(target >> 16);
        r.pc = static_cast<uint16_t>(target);
        break;
    }
    case 0xFC: {
        uint16_t base = op16();
        // The operand was read above because pushing may overwrite memory that holds the
        // instruction; the table word itself is read after the push.
        push16_new(r.pc + 2);
        end_new();
        r.pc = pbr_word(base + r.x);
        break;
    }
    case 0x60: r.pc = static_cast<uint16_t>(pull16_old() + 1); break;
    case 0x6B:
        r.pc = static_cast<uint16_t>(pull16_new() + 1);
        r.pbr = pull_new();
        end_new();
        break;
    case 0x40: rti(); break;

    case 0x08: push_old(r.p); advance(1); break;
    case 0x28: set_p(pull_old()); advance(1); break;
    case 0x48:
        if (m8()) push_old(r.a & 0xFF);
        else push16_old(r.a);
        advance(1);
        break;
    case 0x68: set_a(m8() ? pull_old() : pull16_old()); advance(1); break;
    case 0xDA:
        if (x8()) push_old(r.x);
        else push16_old(r.x);
        advance(1);
        break;
    case 0x5A:
        if (x8()) push_old(r.y);
        else push16_old(r.y);
        advance(1);
        break;
    case 0xFA: set_x(x8() ? pull_old() : pull16_old()); advance(1); break;
    case 0x7A: set_y(x8() ? pull_old() : pull16_old()); advance(1); break;
    case 0x8B: push_new(r.dbr); end_new(); advance(1); break;
    case 0x4B: push_new(r.pbr); end_new(); advance(1); break;
    // The bank is a byte whatever M and X say, so its flags are always the 8-bit ones; PLD always
    // uses 16 bits.
    case 0xAB: r.dbr = pull_new(); end_new(); nz(r.dbr, true); advance(1); break;
    case 0x0B: push16_new(r.d); end_new(); advance(1); break;
    case 0x2B: r.d = pull16_new(); end_new(); nz(r.d, false); advance(1); break;
    case 0xF4: {
        uint16_t v = op16();
        advance(3);
        push16_new(v);
        end_new();
        break;
    }
    case 0xD4: {
        // PEI pushes the word found in the direct page, whereas PEA pushes its operand itself.
        uint16_t v = bank0_word(r.d + op8());
        advance(2);
        push16_new(v);
        end_new();
        break;
    }
    case 0x62: {
        uint16_t v = static_cast<uint16_t>(r.pc + 3 + op16());
        advance(3);
        push16_new(v);
        end_new();
        break;
    }

    case 0x18: set_flag(flag_c, false); advance(1); break;
    case 0x38: set_flag(flag_c, true); advance(1); break;
    case 0x58: set_flag(flag_i, false); advance(1); break;
    case 0x78: set_flag(flag_i, true); advance(1); break;
    case 0xB8: set_flag(flag_v, false); advance(1); break;
    case 0xD8: set_flag(flag_d, false); advance(1); break;
    case 0xF8: set_flag(flag_d, true); advance(1); break;
    // Going through set_p() matters for both REP and SEP: it keeps M and X set in emulation mode
    // and clears the high index bytes when X becomes 1.
    case 0xC2: set_p(r.p & ~op8()); advance(2); break;
    case 0xE2: set_p(r.p | op8()); advance(2); break;
    case 0xFB: xce(); advance(1); break;

    case 0xAA: set_x(x8() ? (r.a & 0xFF) : r.a); advance(1); break;
    case 0xA8: set_y(x8() ? (r.a & 0xFF) : r.a); advance(1); break;
    // With a 16-bit A and 8-bit X, A receives the index with a zero high byte, as X keeps none.
    case 0x8A: set_a(r.x); advance(1); break;
    case 0x98: set_a(r.y); advance(1); break;
    case 0x9B: set_y(r.x); advance(1); break;
    case 0xBB: set_x(r.y); advance(1); break;
    case 0xBA: set_x(x8() ? (r.s & 0xFF) : r.s); advance(1); break;
    // Transfers to S set no flags, and emulation mode keeps S in page 1.
    case 0x9A: r.s = static_cast<uint16_t>(r.e ? (0x100 | (r.x & 0xFF)) : r.x); advance(1); break;
    case 0x1B: r.s = static_cast<uint16_t>(r.e ? (0x100 | (r.a & 0xFF)) : r.a); advance(1); break;
    // Transfers between A and S or D move all 16 bits whatever M says, so r.a is assigned directly
    // instead of through set_a().
    case 0x3B: r.a = r.s; nz(r.a, false); advance(1); break;
    case 0x5B: r.d = r.a; nz(r.d, false); advance(1); break;
    case 0x7B: r.a = r.d; nz(r.a, false); advance(1); break;
    case 0xEB:
        r.a = static_cast<uint16_t>(r.a >> 8 | r.a << 8);
        // The flags describe the new low byte even when A is 16 bits wide.
        nz(r.a & 0xFF, true);
        advance(1);
        break;
    case 0xE8: set_x(r.x + 1); advance(1); break;
    case 0xC8: set_y(r.y + 1); advance(1); break;
    case 0xCA: set_x(r.x - 1); advance(1); break;
    case 0x88: set_y(r.y - 1); advance(1); break;

    case 0xEA: advance(1); break;
    case 0x42: wdm(); break;
    case 0x54: block_move(1); break;
    case 0x44: block_move(-1); break;
    case 0x00:
        // When trapped, PC stays on the BRK or COP, though its cycles and its instruction are
        // already counted.
        if (m.trap_interrupts) stop = stop_reason::brk;
        else interrupt(0xFFE6, 0xFFFE);
        break;
    case 0x02:
        if (m.trap_interrupts) stop = stop_reason::cop;
        else interrupt(0xFFE4, 0xFFF4);
        break;
    // STP and WAI step past themselves before stopping, so another run() goes on with the next
    // instruction.
    case 0xDB: advance(1); stop = stop_reason::stp; break;
    case 0xCB: advance(1); stop = stop_reason::wai; break;
    }
}

#undef KSIM_ALU_GROUP
#undef KSIM_RMW_GROUP

}  // namespace

// Brings registers set from outside into the state the core relies on. The emulation rule comes
// first because it may turn on X, which the second test then acts on.
void normalize(registers &r) {
    if (r.e) {
        r.p |= flag_m | flag_x;
        r.s = static_cast<uint16_t>(0x100 | (r.s & 0xFF));
    }
    if (r.p & flag_x) {
        r.x &= 0xFF;
        r.y &= 0xFF;
    }
}

// Restores registers and counters only; memory, the math unit and the cycle limit keep their
// contents.
void reset(machine &m, uint32_t entry) {
    m.r = registers{};
    m.r.pbr = static_cast<uint8_t>(entry >> 16);
    m.r.pc = static_cast<uint16_t>(entry);
    m.cycles = 0;
    m.instructions = 0;
    m.stop = stop_reason::none;
}

stop_reason run(machine &m, uint64_t max_instructions) {
    core c(m);
    m.stop = stop_reason::none;
    const cycle_tables &table = fixed_cycles();
    // The instruction limit is relative to this call, while the counter runs on across calls. The
    // sum saturates, so UINT64_MAX as the limit means no practical limit instead of wrapping to a
    // small number.
    const uint64_t last = max_instructions > UINT64_MAX - c.instructions ? UINT64_MAX
                                                                         : c.instructions + max_instructions;
    // Set before the loop so that last_pc has a value even when a limit stops the run before its
    // first instruction.
    uint32_t at = c.pc_addr(0);
    while (c.stop == stop_reason::none) {
        if (c.instructions >= last) {
            c.stop = stop_reason::step_limit;
            break;
        }
        // Unlike the instruction limit, this one is compared with the machine's running total.
        // Both are tested only between instructions, so the final count may exceed the limit by
        // part of an instruction.
        if (c.cycles >= m.max_cycles) {
            c.stop = stop_reason::cycle_limit;
            break;
        }
        // Taken after the limit checks, so at the end it is the address of the last instruction
        // executed, not of the next one.
        at = c.pc_addr(0);
        uint8_t op = c.mem[at];
        // The cycle class is chosen before execution, so an instruction such as REP or XCE is
        // charged for the mode it starts in. Costs that depend on operands are added during
        // execute().
        c.cycles += table.cycles[cycle_class(c.r.p, c.r.d, c.r.e)][op];
        ++c.instructions;
        c.execute(op);
    }
    // The registers must be back in the machine before returning, since the working copy ends with
    // this call.
    c.store_back();
    m.stop = c.stop;
    m.last_pc = at;
    return c.stop;
}

}  // namespace ksim
