/*
 * Replays recorded single-instruction cases on the core and describes any difference as text, with
 * an empty string meaning a pass. run_cpu_test_file parses a whole file and hands its cases one by
 * one to run_cpu_case, which has check_case load the state, run and compare, then zeroes the
 * memory again. One machine serves the whole file, so a case starts from zeroed memory only
 * because the case before it was wiped. Registers travel as ten-element arrays whose positions
 * follow register_fields.
 */
#include "cputest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ksim {

namespace {

struct field {
    const char *name;
    int64_t limit;  // exclusive upper bound of the value
};

// The row order is the index order of each int64_t[10] below. to_registers, from_registers and the
// s and e adjustment in check_case use these positions as plain numbers, so moving a row means
// changing them too.
const field register_fields[] = {
    {"pc", 0x10000}, {"s", 0x10000}, {"p", 0x100}, {"a", 0x10000}, {"x", 0x10000},
    {"y", 0x10000}, {"dbr", 0x100}, {"d", 0x10000}, {"pbr", 0x100}, {"e", 2},
};

// Accepts whole numbers from 0 to limit - 1 and leaves v alone on failure: for dbr, 255 passes
// while 256, -1 and 2.5 are refused.
bool get_number(const json &state, const char *name, int64_t limit, int64_t &v, std::string &error) {
    const json *f = state.find(name);
    if (!f || !f->is_int() || f->as_int() < 0 || f->as_int() >= limit) {
        error = std::string("missing or bad field '") + name + "'";
        return false;
    }
    v = f->as_int();
    return true;
}

bool read_registers(const json &state, int64_t (&values)[10], std::string &error) {
    for (size_t i = 0; i < 10; ++i)
        if (!get_number(state, register_fields[i].name, register_fields[i].limit, values[i], error))
            return false;
    return true;
}

// RAM list [[address, byte], ...]; bytes may be null in the cycle list, never here.
bool read_ram(const json &state, std::vector<std::pair<uint32_t, uint8_t>> &ram, std::string &error) {
    const json *list = state.find("ram");
    if (!list || list->type != json::kind::array) {
        error = "missing 'ram' list";
        return false;
    }
    for (const json &entry : list->items) {
        // The size test comes before items[0] and items[1] are read. The address bound is what
        // lets check_case index memory with these values without a further test.
        if (entry.type != json::kind::array || entry.items.size() != 2 || !entry.items[0].is_int() ||
            !entry.items[1].is_int() || entry.items[0].as_int() < 0 ||
            entry.items[0].as_int() >= memory_size || entry.items[1].as_int() < 0 ||
            entry.items[1].as_int() > 0xFF) {
            error = "bad 'ram' entry";
            return false;
        }
        ram.emplace_back(static_cast<uint32_t>(entry.items[0].as_int()),
                         static_cast<uint8_t>(entry.items[1].as_int()));
    }
    return true;
}

registers to_registers(const int64_t (&v)[10]) {
    registers r;
    r.pc = static_cast<uint16_t>(v[0]);
    r.s = static_cast<uint16_t>(v[1]);
    r.p = static_cast<uint8_t>(v[2]);
    r.a = static_cast<uint16_t>(v[3]);
    r.x = static_cast<uint16_t>(v[4]);
    r.y = static_cast<uint16_t>(v[5]);
    r.dbr = static_cast<uint8_t>(v[6]);
    r.d = static_cast<uint16_t>(v[7]);
    r.pbr = static_cast<uint8_t>(v[8]);
    r.e = v[9] != 0;
    return r;
}

void from_registers(const registers &r, int64_t (&v)[10]) {
    int64_t got[10] = {r.pc, r.s, r.p, r.a, r.x, r.y, r.dbr, r.d, r.pbr, r.e ? 1 : 0};
    for (int i = 0; i < 10; ++i) v[i] = got[i];
}

std::string hex(int64_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "$%llX", static_cast<unsigned long long>(v));
    return text;
}

// Addresses the instruction may have touched: the listed RAM and every bus cycle address.
void clear_touched(machine &m, const json &test) {
    // Works from the JSON instead of the parsed lists, since check_case may have given up before
    // filling them. Malformed entries are skipped for the same reason, and a cycle whose address
    // is null fails is_int().
    for (const char *state : {"initial", "final"}) {
        const json *s = test.find(state);
        const json *ram = s ? s->find("ram") : nullptr;
        if (!ram) continue;
        for (const json &e : ram->items)
            if (!e.items.empty() && e.items[0].is_int() && e.items[0].as_int() >= 0 &&
                e.items[0].as_int() < memory_size)
                m.memory[static_cast<uint32_t>(e.items[0].as_int())] = 0;
    }
    if (const json *cycles = test.find("cycles"))
        for (const json &c : cycles->items)
            if (!c.items.empty() && c.items[0].is_int() && c.items[0].as_int() >= 0 &&
                c.items[0].as_int() < memory_size)
                m.memory[static_cast<uint32_t>(c.items[0].as_int())] = 0;
}

std::string check_case(machine &m, const json &test) {
    const json *initial = test.find("initial"), *final_state = test.find("final");
    const json *cycles = test.find("cycles");
    if (!initial || !final_state || !cycles || cycles->type != json::kind::array)
        return "missing 'initial', 'final' or 'cycles'";
    int64_t start[10], want[10];
    std::vector<std::pair<uint32_t, uint8_t>> ram_in, ram_want;
    std::string error;
    // All four reads finish before m is changed, so a malformed case leaves the machine as it was.
    if (!read_registers(*initial, start, error) || !read_registers(*final_state, want, error) ||
        !read_ram(*initial, ram_in, error) || !read_ram(*final_state, ram_want, error))
        return error;

    m.r = to_registers(start);
    normalize(m.r);  // with e = 1 the recorded SH is garbage: the processor holds it at $01
    for (auto [addr, byte] : ram_in) m.memory[addr] = byte;
    m.cycles = 0;
    m.instructions = 0;
    run(m, 1);

    std::string diff;
    int64_t got[10];
    from_registers(m.r, got);
    // In emulation mode SH is $01 by construction; vectors may record garbage there.
    if (want[9] == 1) want[1] = (want[1] & 0xFF) | 0x100;
    // The mask above turns a recorded s of $20F5 into $1F5 when e is 1. The loop does not stop at
    // the first difference, so one case can report several.
    for (size_t i = 0; i < 10; ++i)
        if (got[i] != want[i])
            diff += std::string(diff.empty() ? "" : ", ") + register_fields[i].name + " is " + hex(got[i]) +
                    ", expected " + hex(want[i]);
    for (auto [addr, byte] : ram_want)
        if (m.memory[addr] != byte)
            diff += std::string(diff.empty() ? "" : ", ") + "ram[" + hex(addr) + "] is " +
                    hex(m.memory[addr]) + ", expected " + hex(byte);
    // Each element of the list stands for one cycle; only their number is compared, not what is
    // recorded in them.
    if (m.cycles != cycles->items.size())
        diff += std::string(diff.empty() ? "" : ", ") + std::to_string(m.cycles) + " cycles, expected " +
                std::to_string(cycles->items.size());
    return diff;
}

}  // namespace

std::string run_cpu_case(machine &m, const json &test) {
    std::string result = check_case(m, test);
    // Runs after the comparison, which still needs the memory, and also when the case failed or
    // was malformed.
    clear_touched(m, test);
    return result;
}

// Adds to summary without resetting it, so several files can share one. Failed cases still return
// true; false means the file could not be opened or parsed, and then no case has run.
bool run_cpu_test_file(const std::string &path, cpu_test_summary &summary, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open file";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<json> cases;
    if (!parse_json_list(text.str(), cases, error)) {
        error = path + ": " + error;
        return false;
    }
    machine m;
    for (const json &test : cases) {
        std::string diff = test.type == json::kind::object ? run_cpu_case(m, test) : "not an object";
        if (diff.empty()) {
            ++summary.passed;
            continue;
        }
        ++summary.failed;
        // failed goes on counting after the list is full: 25 failures in a fresh summary store 10
        // messages.
        if (summary.mismatches.size() < shown_mismatches) {
            const json *name = test.find("name");
            std::string label = name && name->type == json::kind::string ? name->text : "(unnamed)";
            summary.mismatches.push_back(path + ": " + label + ": " + diff);
        }
    }
    return true;
}

}  // namespace ksim
