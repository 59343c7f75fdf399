// Addressing-mode choice for one instruction and the range checks of its operand fields.
#include "instruction.h"

#include <initializer_list>

namespace kas {

namespace {

// The order matters: pick_sized uses the value as an index into mode lists that run from direct
// page through absolute to long.
enum class size_class { dp, abs, long_ };

// Instructions that continue in another mnemonic when they need a mode they lack.
std::string long_partner(const std::string &mnemonic) {
    if (mnemonic == "jmp") return "jml";
    if (mnemonic == "jsr") return "jsl";
    return "";
}

// One name outside the zero page is enough to refuse the short form. An expression with no names,
// such as a bare `*`, is refused as well, as is any expression when ctx has no is_zpage function.
bool all_symbols_zpage(const expr &e, const sizing &ctx) {
    std::vector<std::string> names;
    collect_symbols(e, names);
    if (names.empty() || !ctx.is_zpage) return false;
    for (const std::string &n : names)
        if (!ctx.is_zpage(n)) return false;
    return true;
}

// A force prefix wins over everything else. Symbol values are not known yet, so symbolic operands
// are sized by their names alone and never become long without a prefix. Plain numbers go by value
// and by the digits written: $12 is direct page, $0012 and 300 are absolute, $001234 and negative
// values are long.
size_class class_of(const operand &op, const sizing &ctx) {
    if (op.force == '!') return size_class::abs;
    if (op.force == '>') return size_class::long_;
    const expr &e = op.value;
    if (has_symbols(e)) return all_symbols_zpage(e, ctx) ? size_class::dp : size_class::abs;
    auto v = evaluate(e, nullptr, 0, nullptr);
    int64_t value = v ? *v : 0;
    int digits = e.literal_digits;
    if (value < 0 || value > 0xFFFF || digits > 4) return size_class::long_;
    if (value > 0xFF || digits > 2) return size_class::abs;
    return size_class::dp;
}

// The first mode of the family the mnemonic has, starting at the operand's size class; a
// smaller mode is taken only when no larger one exists (its range check then decides).
bool pick_sized(const std::string &mn, std::initializer_list<mode> family, size_class c, bool allow_smaller,
                mode &out) {
    std::vector<mode> modes(family);
    size_t first = static_cast<size_t>(c);
    // Larger modes are tried first because they can hold the operand without losing bits.
    for (size_t i = first; i < modes.size(); ++i)
        if (find_opcode(mn, modes[i])) return out = modes[i], true;
    // For the direct forms a prefix turns the fallback off, so a forced size is never replaced by
    // a smaller one.
    if (!allow_smaller) return false;
    // For example, stx has no absolute,Y mode, so stx $1234,y settles on direct page,Y, and
    // store_field then reports 4660 as out of range.
    for (size_t i = first < modes.size() ? first : modes.size(); i-- > 0;)
        if (find_opcode(mn, modes[i])) return out = modes[i], true;
    return false;
}

bool has(const std::string &mn, mode m) { return find_opcode(mn, m).has_value(); }

// Mode for the operand form in mnemonic mn; false when the mnemonic lacks it.
bool choose_mode(const std::string &mn, const operand &op, const sizing &ctx, mode &m) {
    // Forms without an address have no size to work out, so the value given here goes unused for
    // them.
    size_class c = op.f == form::none || op.f == form::accumulator || op.f == form::pair
                       ? size_class::dp
                       : class_of(op, ctx);
    switch (op.f) {
    // Falling back to the accumulator lets asl be written without its operand.
    case form::none:
        for (mode cand : {mode::implied, mode::accumulator})
            if (has(mn, cand)) return m = cand, true;
        return false;
    case form::accumulator: return has(mn, mode::accumulator) && (m = mode::accumulator, true);
    case form::immediate:
        for (mode cand : {mode::imm_m, mode::imm_x, mode::imm8, mode::sig8, mode::imm16})
            if (has(mn, cand)) return m = cand, true;
        return false;
    case form::direct:
        // These modes have a fixed operand size, so the size class plays no part. A prefix asks
        // for a memory size and therefore skips them.
        if (op.force != '>' && op.force != '!')
            for (mode cand : {mode::rel8, mode::rel16, mode::imm16, mode::sig8, mode::pei})
                if (has(mn, cand)) return m = cand, true;
        return pick_sized(mn, {mode::dp, mode::abs, mode::long_}, c, op.force == 0, m);
    case form::direct_x: return pick_sized(mn, {mode::dp_x, mode::abs_x, mode::long_x}, c, op.force == 0, m);
    case form::direct_y:
        // There is no long,Y mode; plan_instruction checks for this case again to give a clearer
        // message.
        return c != size_class::long_ && pick_sized(mn, {mode::dp_y, mode::abs_y}, c, op.force == 0, m);
    case form::stack: return has(mn, mode::sr) && (m = mode::sr, true);
    case form::ind:
        if (has(mn, mode::pei)) return m = mode::pei, true;
        // Pointer operands are at most two bytes, so long is lowered to absolute and the range
        // check rejects whatever does not fit. The fallback is allowed here even with a prefix.
        return pick_sized(mn, {mode::dp_ind, mode::abs_ind}, c == size_class::long_ ? size_class::abs : c, true, m);
    case form::ind_x:
        return pick_sized(mn, {mode::dp_ind_x, mode::abs_ind_x}, c == size_class::long_ ? size_class::abs : c, true, m);
    case form::ind_y: return has(mn, mode::dp_ind_y) && (m = mode::dp_ind_y, true);
    case form::ind_s_y: return has(mn, mode::sr_ind_y) && (m = mode::sr_ind_y, true);
    case form::indl:
        return pick_sized(mn, {mode::dp_indl, mode::abs_indl}, c == size_class::long_ ? size_class::abs : c, true, m);
    case form::indl_y: return has(mn, mode::dp_indl_y) && (m = mode::dp_indl_y, true);
    case form::pair: return has(mn, mode::block) && (m = mode::block, true);
    }
    return false;
}

// Picks the check that store_field will apply, not just the width. Immediates follow the register
// width flags. A ! prefix gives abs_any, which drops the bank check.
field field_for(const std::string &mn, mode m, const operand &op, const sizing &ctx) {
    bool forced = op.force == '!';
    bool jump = mn == "jmp" || mn == "jsr";
    switch (m) {
    case mode::imm_m: return ctx.m16 ? field::imm16 : field::imm8;
    case mode::imm_x: return ctx.x16 ? field::imm16 : field::imm8;
    case mode::imm16: return field::imm16;
    case mode::imm8: case mode::sig8: return field::imm8;
    case mode::sr: case mode::sr_ind_y: return field::sr;
    case mode::abs: case mode::abs_x: case mode::abs_y:
        // Jumps stay in the bank of the instruction, while data operands are expected in bank 0.
        return forced ? field::abs_any : jump ? field::abs_code : field::abs_data;
    // The table for an indexed indirect jump is read from the program bank, but the plain indirect
    // pointers below come from bank 0.
    case mode::abs_ind_x: return forced ? field::abs_any : field::abs_code;
    case mode::abs_ind: case mode::abs_indl: return forced ? field::abs_any : field::abs_bank0;
    case mode::long_: case mode::long_x: return field::long24;
    case mode::rel8: return field::rel8;
    case mode::rel16: return field::rel16;
    case mode::block: return field::bank;
    default: return field::dp;
    }
}

const char *form_name(form f) {
    switch (f) {
    case form::none: return "without an operand";
    case form::accumulator: return "with the accumulator";
    case form::immediate: return "with an immediate operand";
    case form::pair: return "with two operands";
    default: return "in this addressing mode";
    }
}

}  // namespace

// Returns an empty string on success and the message otherwise. The planned fields point into op,
// so op must stay alive and unmoved for as long as the plan is used.
std::string plan_instruction(const std::string &mnemonic, const operand &op, const sizing &ctx,
                             instruction_plan &plan) {
    std::string mn(canonical_mnemonic(mnemonic));
    // `ina`/`dea` are the accumulator forms and take no operand.
    if (mn != mnemonic && (mnemonic == "ina" || mnemonic == "dea") && op.f != form::none)
        return "'" + mnemonic + "' takes no operand";
    mode m;
    bool found = choose_mode(mn, op, ctx, m);
    // A second try under the partner name: with a > prefix no smaller mode is accepted, so a jmp
    // that lacks the long mode goes on as jml. From here on mn differs from the name in the
    // source, which is why messages quote mnemonic.
    if (!found && !long_partner(mn).empty()) {
        mn = long_partner(mn);
        found = choose_mode(mn, op, ctx, m);
    }
    // A bare brk takes one byte and has no field to fill in.
    if (!found && mn == "brk" && op.f == form::none) {
        plan.opcode = 0x00;
        plan.m = mode::sig8;
        plan.size = 1;
        return "";
    }
    if (!found) {
        if (op.f == form::direct_y && class_of(op, ctx) == size_class::long_ && has(mn, mode::long_x))
            return "long addressing has no ',y' form";
        return "'" + mnemonic + "' cannot be used " + form_name(op.f);
    }
    plan.opcode = *find_opcode(mn, m);
    plan.m = m;
    // operand_bytes and field_for are given the same width flags; the space reserved here must
    // match the field_width of what is stored there.
    plan.size = 1 + operand_bytes(m, ctx.m16, ctx.x16);
    // Such an operand is the displacement itself and not a target address. One with symbols in it
    // is still a target, whatever sign it starts with.
    plan.displacement = (m == mode::rel8 || m == mode::rel16) && op.signed_start && !has_symbols(op.value);
    plan.fields.clear();
    if (m == mode::implied || m == mode::accumulator) return "";
    if (m == mode::block) {
        // Machine order is destination bank, then source bank.
        plan.fields.push_back({field::bank, 1, &op.second});
        plan.fields.push_back({field::bank, 2, &op.value});
        return "";
    }
    plan.fields.push_back({field_for(mn, m, op, ctx), 1, &op.value});
    return "";
}

// Every kind not listed takes two bytes, so a new kind of another width has to be added here.
uint32_t field_width(field kind) {
    switch (kind) {
    case field::imm8: case field::dp: case field::sr: case field::rel8: case field::bank: case field::data8:
        return 1;
    case field::long24: case field::data24: return 3;
    case field::data32: return 4;
    case field::data64: return 8;
    default: return 2;
    }
}

namespace {

std::string check_range(int64_t v, int64_t lo, int64_t hi, const char *what) {
    if (v < lo || v > hi) return std::string(what) + " out of range (" + std::to_string(v) + ")";
    return "";
}

// Only the low 16 bits get stored, so the bank has to be checked now. A plain number is an offset
// within the bank and must fit 16 bits. A symbolic address must lie in the expected bank: $018000
// is refused as bank 0 data but accepted as a jump target from bank 1.
std::string check_bank(const field_value &v, int64_t bank, const char *what) {
    if (v.value < 0 || v.value > 0xFFFFFF) return check_range(v.value, 0, 0xFFFFFF, "address");
    if (!v.symbolic) return check_range(v.value, 0, 0xFFFF, "address");
    if ((v.value >> 16) != bank) return std::string(what);
    return "";
}

std::string relative(const field_value &v, bool wide, int64_t &disp) {
    if (v.displacement) {
        disp = v.value;
        return wide ? check_range(disp, -32768, 65535, "displacement")
                    : check_range(disp, -128, 127, "displacement");
    }
    int64_t target = v.value;
    // A plain 16-bit number means an address in the bank of the instruction: $8000 used in bank 1
    // becomes $018000.
    if (!v.symbolic && target >= 0 && target <= 0xFFFF) target |= v.insn_start & 0xFF0000;
    if (target < 0 || target > 0xFFFFFF) return check_range(target, 0, 0xFFFFFF, "branch target");
    if ((target >> 16) != (v.insn_start >> 16)) return "branch target in another bank";
    // Counted from the end of the instruction: a two-byte branch at $018010 ends at $018012, so
    // the target $018000 gives -18, stored as $EE.
    disp = target - static_cast<int64_t>(v.insn_end);
    if (wide) return "";  // a 16-bit displacement reaches all of the bank (the PC wraps)
    if (disp < -128 || disp > 127) return "branch out of range (" + std::to_string(disp) + " bytes)";
    return "";
}

}  // namespace

// Checks first and writes last, so bytes is unchanged when an error is returned.
std::string store_field(std::vector<uint8_t> &bytes, size_t at, field kind, const field_value &v) {
    int64_t value = v.value;
    std::string err;
    switch (kind) {
    case field::imm8:
        // Under a selector the value is cut to the field on purpose: with a symbol at $1234,
        // <symbol stores $34 in a byte.
        if (!v.selector) err = check_range(value, -128, 255, "immediate value");
        break;
    case field::imm16:
        if (!v.selector) err = check_range(value, -32768, 65535, "immediate value");
        break;
    case field::dp: err = check_range(value, 0, 255, "direct-page operand"); break;
    case field::sr: err = check_range(value, 0, 255, "stack offset"); break;
    case field::abs_data: err = check_bank(v, 0, "absolute operand not in the data bank (bank 0)"); break;
    case field::abs_code: err = check_bank(v, v.insn_start >> 16, "jump target in another bank"); break;
    case field::abs_bank0: err = check_bank(v, 0, "indirect jump pointer not in bank 0"); break;
    case field::abs_any: break;
    case field::long24: err = check_range(value, 0, 0xFFFFFF, "address"); break;
    // relative replaces value, so what is written below is the displacement and not the target.
    case field::rel8: case field::rel16: err = relative(v, kind == field::rel16, value); break;
    case field::bank:
        // A whole address is almost never a valid bank number; ^symbol reduces $7E2000 to $7E,
        // which passes the range check.
        if (v.symbolic && !v.selector) err = "block-move bank must be a bank number (use ^symbol)";
        else err = check_range(value, 0, 255, "bank");
        break;
    case field::data8: if (!v.selector) err = check_range(value, -128, 255, "byte value"); break;
    case field::data16: if (!v.selector) err = check_range(value, -32768, 65535, "word value"); break;
    // The limits accept both signed and unsigned readings of 24 bits, as the other data sizes do
    // for theirs.
    case field::data24: err = check_range(value, -(1 << 23), 0xFFFFFF, "address value"); break;
    case field::data32: err = check_range(value, INT32_MIN, UINT32_MAX, "long value"); break;
    case field::data64: break;
    }
    if (!err.empty()) return err;
    uint32_t width = field_width(kind);
    if (at + width > bytes.size()) return "internal error: field outside its section";
    uint64_t u = static_cast<uint64_t>(value);
    // Low byte first, as the 65816 expects: $1234 is stored as $34 $12. Negative values were
    // converted to two's complement above, so -2 in one byte is $FE.
    for (uint32_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
    return "";
}

}  // namespace kas
