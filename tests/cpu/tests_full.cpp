// Runs every vector of tests-full.json on the simulator core: registers and memory from the
// vector, the instruction assembled with the assembler's encoder, one instruction executed,
// registers and memory compared. Usage: cpu_tests_full tests-full.json
//
// The vectors come from a harness that ran on the processor itself. Registers a vector leaves
// out are the harness's: native mode, S=$01EF, D=0, DBR=0. The 59 "extra_asm" vectors need
// more than the fields say (program-counter wrapping, interrupt vectors, subroutine returns);
// extra_cases below reproduces what each one's setup block does.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cpu.h"
#include "encode.h"
#include "json.h"

namespace {

using namespace ksim;

constexpr uint32_t code_address = 0xC08000;  // a bank no vector uses
constexpr int max_steps = 70000;             // block moves run one byte per step

// Bytes the harness's program held at $00FFA0 and that vectors use as pointers: $1212 for
// (dp,x) reads, $8000 for jmp ($FFA2), $7E8000 for jml [$FFA4].
const std::vector<uint8_t> harness_pointers = {0x12, 0x12, 0x00, 0x80, 0x00, 0x80, 0x7E};
constexpr uint32_t harness_pointers_at = 0x00FFA0;

using bytes_at = std::pair<uint32_t, std::vector<uint8_t>>;

// How an extra_asm vector runs. start 0: the instruction (or `text`) is assembled at
// code_address and run there; otherwise execution starts at `start`, where the vector's
// memory already holds the instruction. It passes when the program counter reaches `ok`
// (0: the end of the assembled code), where the harness had its jump to the success path.
// `rom` is what the harness's own memory held (interrupt vectors, jump pointers); `after`
// are the harness's instructions between the tested one and the check.
struct extra_case {
    int id;
    uint32_t start;
    uint32_t ok;
    const char *text = nullptr;
    std::vector<bytes_at> rom = {};
    std::vector<std::string> after = {};
};

constexpr uint32_t forward_start = 0x7EFFC0, forward_ok = 0x7E0041;   // +127 across $FFFF
constexpr uint32_t backward_start = 0x7F0040, backward_ok = 0x7FFFC2; // -128 across $0000

const std::vector<bytes_at> vector_brk_native = {{0xFFE6, {0x00, 0x10}}};
const std::vector<bytes_at> vector_brk_emulation = {{0xFFFE, {0x08, 0x10}}};
const std::vector<bytes_at> vector_cop_native = {{0xFFE4, {0x04, 0x10}}};
const std::vector<bytes_at> vector_cop_emulation = {{0xFFF4, {0x0C, 0x10}}};
const std::vector<std::string> after_tsc_zero = {"bne +1", "iny", "ldx #$01ef", "txs"};
const std::vector<std::string> after_tsc_minus = {"bpl +1", "iny", "ldx #$01ef", "txs"};

const std::vector<extra_case> extra_cases = {
    {0, 0x7EFFFF, 0x7E0000},
    {230, forward_start, forward_ok}, {231, backward_start, backward_ok},
    {232, forward_start, forward_ok}, {233, backward_start, backward_ok}, {234, 0, 0, "bcc +16"},
    {235, forward_start, forward_ok}, {236, backward_start, backward_ok}, {237, 0, 0, "bcs +16"},
    {238, forward_start, forward_ok}, {239, backward_start, backward_ok}, {240, 0, 0, "bne +16"},
    {241, forward_start, forward_ok}, {242, backward_start, backward_ok}, {243, 0, 0, "beq +16"},
    {244, forward_start, forward_ok}, {245, backward_start, backward_ok}, {246, 0, 0, "bpl +16"},
    {247, forward_start, forward_ok}, {248, backward_start, backward_ok}, {249, 0, 0, "bmi +16"},
    {250, forward_start, forward_ok}, {251, backward_start, backward_ok}, {252, 0, 0, "bvc +16"},
    {253, forward_start, forward_ok}, {254, backward_start, backward_ok}, {255, 0, 0, "bvs +16"},
    {256, 0x7E8000, 0x001000, nullptr, vector_brk_native},
    {257, 0x7E8000, 0x001008, nullptr, vector_brk_emulation},
    {258, 0x7E8000, 0x001004, nullptr, vector_cop_native},
    {259, 0x7E8000, 0x00100C, nullptr, vector_cop_emulation},
    {260, 0x7EF000, 0x7E7002},
    {618, 0x7E7000, 0x7E8000},
    {619, 0, 0x7E8000},
    {620, 0x7E7000, 0x7E8000},  // pointer from harness_pointers
    {621, 0, 0x7E8000},
    {622, 0x7E7000, 0x7E8000}, {623, 0x7E7000, 0x7E8000}, {624, 0x7E7000, 0x7E8000},
    {625, 0x7E7000, 0x7E8000}, {626, 0x7E7000, 0x7E8000},
    {627, 0x7F7000, 0x7E8000}, {628, 0x7F7000, 0x7E8000},
    {629, 0x7E7000, 0x7E8000}, {630, 0x7E7000, 0x7E8000}, {631, 0x7E7000, 0x7E8000},
    {965, 0x7E7000, 0x7E7003}, {966, 0x7E7000, 0x7E7003}, {967, 0x7E7000, 0x7E7003},
    {1006, 0x7E8000, 0x7E8001}, {1007, 0x7E8000, 0x7E8001},
    {1091, 0x7E8000, 0x7E0000}, {1092, 0x7E8000, 0x7E0000},
    {1093, 0, 0x7E0000}, {1094, 0, 0x7E0000}, {1095, 0, 0x7E0000},
    {1096, 0x7E8000, 0x7E0000},  // the vector's memory holds rti although its text says rts
    {1433, 0, 0, nullptr, {}, after_tsc_zero},
    {1434, 0, 0, nullptr, {}, after_tsc_minus},
};

const extra_case *find_extra(int id) {
    for (const extra_case &c : extra_cases)
        if (c.id == id) return &c;
    return nullptr;
}

struct vector_test {
    int id = -1;
    std::string ins;
    bool extra = false;
    const json *input = nullptr, *expected = nullptr, *input_mem = nullptr, *expected_mem = nullptr;
};

bool read_vector(const json &v, vector_test &t) {
    const json *id = v.find("id"), *ins = v.find("ins"), *extra = v.find("extra_asm");
    t.input = v.find("input");
    t.expected = v.find("expected");
    t.input_mem = v.find("input_mem");
    t.expected_mem = v.find("expected_mem");
    if (!id || !id->is_int() || !ins || ins->type != json::kind::string || !t.input || !t.expected ||
        !t.input_mem || !t.expected_mem)
        return false;
    t.id = static_cast<int>(id->as_int());
    t.ins = ins->text;
    t.extra = extra && extra->type == json::kind::boolean && extra->flag;
    return true;
}

int64_t field_or(const json &state, const char *name, int64_t fallback) {
    const json *f = state.find(name);
    return f && f->is_int() ? f->as_int() : fallback;
}

void set_memory(machine &m, const json &mem, std::vector<uint32_t> &touched) {
    for (const auto &[key, value] : mem.members) {
        uint32_t addr = static_cast<uint32_t>(std::stoul(key)) & (memory_size - 1);
        m.memory[addr] = static_cast<uint8_t>(value.as_int());
        touched.push_back(addr);
    }
}

registers initial_registers(const json &in) {
    registers r;
    r.a = static_cast<uint16_t>(field_or(in, "A", 0));
    r.x = static_cast<uint16_t>(field_or(in, "X", 0));
    r.y = static_cast<uint16_t>(field_or(in, "Y", 0));
    r.p = static_cast<uint8_t>(field_or(in, "P", 0));
    r.e = field_or(in, "E", 0) != 0;
    r.s = static_cast<uint16_t>(field_or(in, "S", 0x01EF));
    r.d = static_cast<uint16_t>(field_or(in, "D", 0));
    r.dbr = static_cast<uint8_t>(field_or(in, "DBR", 0));
    normalize(r);
    return r;
}

// Assembles text at addr with the current widths; false with a message when the encoder refuses.
bool assemble(machine &m, const std::string &text, uint32_t &addr, std::vector<uint32_t> &touched,
              std::string &error) {
    bool m16 = !(m.r.p & flag_m), x16 = !(m.r.p & flag_x);
    kas::encoded code = kas::encode_instruction(text, addr, m16, x16);
    if (!code.ok) {
        error = "cannot assemble '" + text + "': " + code.error;
        return false;
    }
    for (uint8_t b : code.bytes) {
        m.memory[addr] = b;
        touched.push_back(addr);
        addr = (addr & 0xFF0000) | ((addr + 1) & 0xFFFF);
    }
    return true;
}

uint32_t pc24(const machine &m) { return uint32_t(m.r.pbr) << 16 | m.r.pc; }

std::string hex(int64_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "$%llX", static_cast<unsigned long long>(v));
    return text;
}

std::string compare(const machine &m, const vector_test &t) {
    const registers &r = m.r;
    const std::pair<const char *, int64_t> got[] = {
        {"A", r.a}, {"X", r.x}, {"Y", r.y}, {"P", r.p}, {"E", r.e ? 1 : 0},
        {"S", r.s}, {"D", r.d}, {"DBR", r.dbr}};
    std::string diff;
    for (const auto &[name, value] : got) {
        const json *want = t.expected->find(name);
        if (want && want->as_int() != value)
            diff += std::string(" ") + name + "=" + hex(value) + " (expected " + hex(want->as_int()) + ")";
    }
    for (const auto &[key, value] : t.expected_mem->members) {
        uint32_t addr = static_cast<uint32_t>(std::stoul(key)) & (memory_size - 1);
        if (m.memory[addr] != value.as_int())
            diff += " [" + hex(addr) + "]=" + hex(m.memory[addr]) + " (expected " + hex(value.as_int()) + ")";
    }
    return diff;
}

// Runs one vector; returns "" on success, else what went wrong.
std::string run_vector(machine &m, const vector_test &t, std::vector<uint32_t> &touched) {
    const extra_case *extra = t.extra ? find_extra(t.id) : nullptr;
    if (t.extra && !extra) return "extra_asm vector without a setup in this harness";
    m.r = initial_registers(*t.input);
    for (size_t i = 0; i < harness_pointers.size(); ++i) {
        m.memory[harness_pointers_at + i] = harness_pointers[i];
        touched.push_back(static_cast<uint32_t>(harness_pointers_at + i));
    }
    set_memory(m, *t.input_mem, touched);
    std::string error;
    uint32_t start = extra && extra->start ? extra->start : code_address;
    uint32_t ok = extra ? extra->ok : 0;
    if (extra)
        for (const auto &[addr, data] : extra->rom)
            for (size_t i = 0; i < data.size(); ++i) {
                m.memory[addr + i] = data[i];
                touched.push_back(static_cast<uint32_t>(addr + i));
            }
    if (start == code_address) {
        uint32_t end = code_address;
        if (!assemble(m, extra && extra->text ? extra->text : t.ins, end, touched, error)) return error;
        if (extra)
            for (const std::string &line : extra->after)
                if (!assemble(m, line, end, touched, error)) return error;
        if (!ok) ok = end;
    }
    m.r.pbr = static_cast<uint8_t>(start >> 16);
    m.r.pc = static_cast<uint16_t>(start);
    for (int step = 0; step < max_steps && pc24(m) != ok; ++step)
        if (run(m, 1) != stop_reason::step_limit) break;
    if (pc24(m) != ok) return "stopped at " + hex(pc24(m)) + " instead of " + hex(ok);
    return compare(m, t);
}

// Memory a vector may have changed: what it set and expects, the code, the direct page and
// the stack.
void clear_memory(machine &m, const vector_test &t, std::vector<uint32_t> &touched) {
    for (const auto &[key, value] : t.expected_mem->members)
        touched.push_back(static_cast<uint32_t>(std::stoul(key)) & (memory_size - 1));
    for (uint32_t addr : touched) m.memory[addr] = 0;
    for (uint32_t addr = 0; addr < 0x300; ++addr) m.memory[addr] = 0;
    touched.clear();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cpu_tests_full tests-full.json\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cpu.tests_full: missing %s (the CPU vectors of tests/cpu/vectors)\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<json> vectors;
    std::string error;
    if (!parse_json_list(text.str(), vectors, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    machine m;
    std::vector<uint32_t> touched;
    int passed = 0, failed = 0, extra_seen = 0;
    for (const json &v : vectors) {
        vector_test t;
        std::string diff = read_vector(v, t) ? run_vector(m, t, touched) : "malformed vector";
        if (t.extra) ++extra_seen;
        if (t.input) clear_memory(m, t, touched);
        if (diff.empty()) {
            ++passed;
            continue;
        }
        ++failed;
        std::printf("vector %d '%s':%s\n", t.id, t.ins.c_str(), diff.c_str());
    }
    std::printf("%d passed, %d failed (%d with harness setup)\n", passed, failed, extra_seen);
    if (vectors.size() != 1610) {
        std::printf("expected 1610 vectors, found %zu\n", vectors.size());
        return 1;
    }
    return failed ? 1 : 0;
}
