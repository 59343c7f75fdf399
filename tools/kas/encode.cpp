// encode_instruction: one instruction with numbers only, for the simulator's CPU tests.
#include "encode.h"

#include "instruction.h"
#include "syntax.h"

namespace kas {

namespace {

encoded failure(std::string message) { return {false, {}, std::move(message)}; }

}  // namespace

encoded encode_instruction(const std::string &text, uint32_t pc, bool m16, bool x16) {
    source_line line = split_line(text);
    if (!line.error.empty()) return failure(line.error);
    if (!line.labels.empty() || !line.constant.empty()) return failure("expected one instruction");
    if (line.op.empty()) return failure("missing mnemonic");
    if (!is_mnemonic(line.op)) return failure("unknown mnemonic '" + line.op + "'");
    // With an empty scope a local label such as @x keeps its bare name, and the symbol check below
    // turns it down like other symbols.
    operand_parse parsed = parse_operand(line.operand, "");
    if (!parsed.ok) return failure(parsed.error);
    std::vector<std::string> names;
    collect_symbols(parsed.op.value, names);
    collect_symbols(parsed.op.second, names);
    // collect_symbols does not list `*`, so an operand such as *+2 passes this check and is
    // evaluated against pc.
    if (!names.empty()) return failure("symbol '" + names.front() + "' needs the assembler");
    sizing ctx;
    ctx.m16 = m16;
    ctx.x16 = x16;
    instruction_plan plan;
    std::string err = plan_instruction(line.op, parsed.op, ctx, plan);
    if (!err.empty()) return failure(err);
    // Operand bytes start as zero; the opcode takes byte 0 and each field is stored at its own
    // offset in the instruction.
    std::vector<uint8_t> bytes(plan.size, 0);
    bytes[0] = plan.opcode;
    pc &= 0xFFFFFF;
    for (const field_plan &f : plan.fields) {
        field_value v;
        bool overflow = false;
        v.value = evaluate(*f.value, nullptr, pc, nullptr, &overflow).value_or(0);
        if (overflow) return failure(overflow_message());
        v.symbolic = has_symbols(*f.value);
        v.selector = has_selector(*f.value);
        v.displacement = plan.displacement;
        v.insn_start = pc;
        // The address after the instruction wraps within its bank: three bytes at 0x01FFFE end at
        // 0x010001, not at 0x020001.
        v.insn_end = (pc & 0xFF0000) | ((pc + plan.size) & 0xFFFF);
        err = store_field(bytes, f.at, f.kind, v);
        if (!err.empty()) return failure(err);
    }
    return {true, std::move(bytes), ""};
}

}  // namespace kas
