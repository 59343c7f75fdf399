// ksim: runs a linked image on the simulated 65816, or checks the core against test vectors.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpu.h"
#include "cputest.h"
#include "host.h"
#include "image.h"
#include "opcodes.h"
#include "profile.h"

namespace {

using namespace ksim;

// Exit statuses of ksim itself. A program that exits through the host returns its own status
// instead, which may be the same number.
constexpr int status_usage = 2, status_fault = 125, status_cycle_limit = 124;

const char usage_text[] =
    "usage: ksim [--cycles] [--max-cycles N] [--trace] [--profile] [--snes-math] [--map FILE] image [args...]\n"
    "       ksim --cpu-test FILE...\n";

struct options {
    bool cycles = false, trace = false, profile = false, snes_math = false;
    uint64_t max_cycles = UINT64_MAX;
    std::string map;
    std::string image;
    std::vector<std::string> args;  // after the image
    std::vector<std::string> cpu_tests;
    bool cpu_test = false;
};

// Returns the status so that option parsing can print the message and leave in one statement.
int usage(const std::string &message) {
    std::fprintf(stderr, "ksim: %s\n%s", message.c_str(), usage_text);
    return status_usage;
}

// Accepts decimal digits only, so an empty text, a sign or a space is refused. out is written only
// on success, which keeps the default limit otherwise.
bool parse_count(const char *text, uint64_t &out) {
    if (!*text) return false;
    uint64_t v = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        unsigned digit = static_cast<unsigned>(*c - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently. With v =
        // 1844674407370955161 a final digit 5 gives exactly UINT64_MAX and passes, while 6 lowers
        // the bound to 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    out = v;
    return true;
}

// Returns -1 when the options are good, else the exit status after the message.
int parse_options(int argc, char **argv, options &o) {
    int i = 1;
    // Stops at the first argument without two leading dashes. What follows the image therefore
    // goes to the program, even when it looks like an option.
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        std::string opt = argv[i];
        if (opt == "--cycles") o.cycles = true;
        else if (opt == "--trace") o.trace = true;
        else if (opt == "--profile") o.profile = true;
        else if (opt == "--snes-math") o.snes_math = true;
        else if (opt == "--cpu-test") o.cpu_test = true;
        else if (opt == "--max-cycles" || opt == "--map") {
            if (i + 1 >= argc) return usage("option " + opt + " needs an argument");
            const char *value = argv[++i];
            if (opt == "--map") o.map = value;
            else if (!parse_count(value, o.max_cycles)) return usage("bad cycle count '" + std::string(value) + "'");
        } else {
            return usage("unknown option " + opt);
        }
    }
    // In test mode all remaining arguments are vector files, and no image is needed.
    if (o.cpu_test) {
        for (; i < argc; ++i) o.cpu_tests.push_back(argv[i]);
        if (o.cpu_tests.empty()) return usage("--cpu-test needs at least one file");
        return -1;
    }
    if (i >= argc) return usage("no image given");
    o.image = argv[i++];
    for (; i < argc; ++i) o.args.push_back(argv[i]);
    return -1;
}

// All files add to one summary. A file that cannot be read ends the run with status 1 before the
// totals are printed.
int run_cpu_tests(const options &o) {
    cpu_test_summary summary;
    for (const std::string &path : o.cpu_tests) {
        std::string error;
        if (!run_cpu_test_file(path, summary, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%d passed, %d failed\n", summary.passed, summary.failed);
    for (const std::string &m : summary.mismatches) std::printf("%s\n", m.c_str());
    return summary.failed ? 1 : 0;
}

void print_registers(const registers &r, std::FILE *to) {
    std::fprintf(to, "ksim: PC=$%02X%04X A=$%04X X=$%04X Y=$%04X S=$%04X D=$%04X DBR=$%02X P=$%02X E=%d\n",
                 r.pbr, r.pc, r.a, r.x, r.y, r.s, r.d, r.dbr, r.p, r.e ? 1 : 0);
}

void trace_instruction(const machine &m) {
    const registers &r = m.r;
    uint8_t bytes[4];
    // The offset wraps at 16 bits, so the bytes stay in the program bank: with PC=$FFFF the second
    // byte comes from $0000 of the same bank.
    for (unsigned k = 0; k < 4; ++k) bytes[k] = m.memory[uint32_t(r.pbr) << 16 | ((r.pc + k) & 0xFFFF)];
    bool m16 = !(r.p & flag_m), x16 = !(r.p & flag_x);
    unsigned length = instruction_length(bytes[0], m16, x16);
    char hex[16] = "";
    // Each byte takes three characters and overwrites the terminator of the one before. Four bytes
    // need 12 characters and a terminator, which fits in hex.
    for (unsigned k = 0; k < length; ++k) std::snprintf(hex + 3 * k, sizeof hex - 3 * k, "%02X ", bytes[k]);
    std::fprintf(stderr, "%02X:%04X  %-12s %-18s A=%04X X=%04X Y=%04X S=%04X D=%04X DB=%02X P=%02X%s\n", r.pbr,
                 r.pc, hex, disassemble(bytes, r.pc, m16, x16).c_str(), r.a, r.x, r.y, r.s, r.d, r.dbr, r.p,
                 r.e ? " E" : "");
}

// Runs one instruction at a time for the trace and the profile.
void run_observed(machine &m, const options &o, profile *prof) {
    for (;;) {
        // Address and cycle count are taken before run(), which changes both, so the cost is
        // charged to the instruction that caused it.
        uint32_t at = uint32_t(m.r.pbr) << 16 | m.r.pc;
        uint64_t before = m.cycles;
        if (o.trace) trace_instruction(m);
        stop_reason why = run(m, 1);
        if (prof && why != stop_reason::cycle_limit) charge(*prof, at, m.cycles - before);
        // step_limit only means that the single requested instruction ran; every other reason ends
        // the loop.
        if (why != stop_reason::step_limit) return;
    }
}

std::string fault_text(const machine &m, const host &h, uint64_t max_cycles) {
    char text[96];
    switch (m.stop) {
    case stop_reason::stp: return "stp executed";
    case stop_reason::wai: return "wai executed with no interrupt to wait for";
    case stop_reason::brk: return "brk executed";
    case stop_reason::cop: return "cop executed";
    case stop_reason::cycle_limit:
        std::snprintf(text, sizeof text, "cycle limit of %" PRIu64 " reached", max_cycles);
        return text;
    case stop_reason::host: return h.fault;
    default: return "stopped";
    }
}

// Prints the reports asked for, whether the program exited or faulted, then picks the status. The
// flush comes first so that the program's output precedes these lines when both streams go to the
// same place.
int stopped_status(const machine &m, const host &h, const options &o, const profile *prof) {
    std::fflush(stdout);
    if (o.cycles)
        std::fprintf(stderr, "ksim: %" PRIu64 " cycles, %" PRIu64 " instructions\n", m.cycles, m.instructions);
    if (prof) print_profile(*prof, stderr);
    if (h.exited) return h.exit_status;
    std::fprintf(stderr, "ksim: fault: %s at $%06X\n", fault_text(m, h, o.max_cycles).c_str(),
                 m.stop == stop_reason::cycle_limit ? (uint32_t(m.r.pbr) << 16 | m.r.pc) : m.last_pc);
    print_registers(m.r, stderr);
    return m.stop == stop_reason::cycle_limit ? status_cycle_limit : status_fault;
}

// The status of the run; a program whose output was lost did not succeed.
int finish(const machine &m, const host &h, const options &o, const profile *prof) {
    int status = stopped_status(m, h, o, prof);
    // The stream's error flag stays set, so a write that failed earlier in the run is noticed even
    // if this flush succeeds. Only status 0 is replaced; a fault keeps its own status.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "ksim: cannot write the standard output\n");
        if (status == 0) status = 1;
    }
    return status;
}

// Tests by opening for reading, so a file without read permission counts as missing.
bool file_exists(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "r");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The map next to the image: "t.img.map", else "t.map".
std::string default_map(const std::string &image) {
    std::string beside = image + ".map";
    if (file_exists(beside)) return beside;
    size_t dot = image.find_last_of('.'), slash = image.find_last_of('/');
    // The dot must belong to the file name and not to a directory. "t.img" becomes "t.map", but in
    // "out.d/prog" the dot comes before the slash and nothing is replaced.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::string replaced = image.substr(0, dot) + ".map";
        if (file_exists(replaced)) return replaced;
    }
    return "";
}

bool load_profile(const options &o, profile &prof) {
    // A map given by option is used without looking for others; if it cannot be read,
    // read_symbol_map supplies the message.
    std::string path = o.map.empty() ? default_map(o.image) : o.map;
    if (path.empty()) {
        std::fprintf(stderr, "ksim: --profile needs a symbol map: --map FILE or %s.map\n", o.image.c_str());
        return false;
    }
    std::string error;
    if (!read_symbol_map(path, prof, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

int run_program(const options &o) {
    image img;
    std::string error;
    if (!read_image(o.image, img, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    profile prof;
    // The map is read before the machine starts, so a missing one ends ksim before the program has
    // any effect.
    if (o.profile && !load_profile(o, prof)) return 1;

    machine m;
    load_image(m, img);
    reset(m, img.entry);
    m.max_cycles = o.max_cycles;
    // BRK and COP then end the run and are reported as faults.
    m.trap_interrupts = true;
    if (o.snes_math) m.math = std::make_unique<snes_math>();
    // Lives in this function beside the machine, so it outlasts the runs below, as attach_host
    // requires.
    host h;
    h.args.push_back(o.image);
    h.args.insert(h.args.end(), o.args.begin(), o.args.end());
    attach_host(m, h);

    // Tracing and profiling need a stop after each instruction; otherwise one call runs the
    // program to its end.
    if (o.trace || o.profile) run_observed(m, o, o.profile ? &prof : nullptr);
    else run(m, UINT64_MAX);
    return finish(m, h, o, o.profile ? &prof : nullptr);
}

}  // namespace

int main(int argc, char **argv) {
    options o;
    int status = parse_options(argc, argv, o);
    // Zero or above is a finished exit status; -1 means the options are good and work can start.
    if (status >= 0) return status;
    return o.cpu_test ? run_cpu_tests(o) : run_program(o);
}
