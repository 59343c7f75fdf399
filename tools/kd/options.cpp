// The command line of kd: its own options, the options handed to kelp unchanged and
// the target options that also choose the runtime configuration.
#include "kd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kd {
namespace {

// kelp's optimizer masks for -O0 .. -O4. Bits: 1 register allocation, 2 optimizer on,
// 4 common subexpressions and copies, 8 constant propagation, 16 dead code, 32 global
// data flow, 128 loops, 256 stack sharing, 1024 points-to analysis, 2048 unrolling,
// 4096 inlining. Cross-module mode (16384) is never chosen: kd runs kelp per file.
const long kOptMasks[] = {0, 31, 447, 1471, 7615};

// What a target option changes in Config. An option marked none still reaches kelp but leaves the
// choice of runtime alone.
enum class Effect { none, tiny, huge, sc, ptr24, snes, ieee, msfp4, oldfp };

// One row of the option table. The name is stored without its leading dash, and takes_number
// decides which of the two spellings, "-name" or "-name=number", is accepted.
struct TargetOption {
    const char* name;
    bool takes_number;
    Effect effect;
};

// The code generator's options; all are passed to kelp, some also pick the runtime.
const TargetOption kTargetOptions[] = {
    {"std-syntax", false, Effect::none},     {"no-rax", false, Effect::none},
    {"volatile-regs", true, Effect::none},   {"ieee", false, Effect::ieee},
    {"no-peephole", false, Effect::none},    {"cbmascii", false, Effect::none},
    {"const-in-data", false, Effect::none},  {"reg-args", true, Effect::none},
    {"int-args", true, Effect::none},        {"mainargs", false, Effect::none},
    {"no-acc-parm", false, Effect::none},    {"snes-muldiv", false, Effect::snes},
    {"btmp-zpage", false, Effect::none},     {"oldfp", false, Effect::oldfp},
    {"mtiny", false, Effect::tiny},          {"glob-acc", false, Effect::none},
    {"msfp4", false, Effect::msfp4},         {"atascii", false, Effect::none},
    {"nox", false, Effect::none},            {"mhuge", false, Effect::huge},
    {"ptr24", false, Effect::ptr24},         {"iigs", false, Effect::none},
    {"near-threshold", true, Effect::none},  {"no-near-const", false, Effect::none},
    {"no-delayed-popping", false, Effect::none}, {"sc", false, Effect::sc},
};

// Returns false so that the parser can report an error and give up in one return statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "kd: %s\n", message.c_str());
    return false;
}

// Accepts an optional minus sign and at least one digit: "12" and "-3" pass, while "", "-", "+3"
// and "4k" do not. It checks the form only, so callers test the range themselves.
bool is_decimal(const char* text) {
    if (*text == '-') ++text;
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

// The memory model goes into two flags rather than into config, because it can be settled only
// when the whole command line has been read. The other effects set their Config field at once, and
// nothing switches one off again.
void apply_effect(Effect effect, Config& config, bool& tiny, bool& huge) {
    switch (effect) {
        case Effect::tiny: tiny = true; break;
        case Effect::huge: huge = true; break;
        case Effect::sc: config.sc = true; break;
        case Effect::ptr24: config.ptr24 = true; break;
        case Effect::snes: config.snes = true; break;
        case Effect::ieee: config.ieee = true; break;
        case Effect::msfp4: config.msfp4 = true; break;
        case Effect::oldfp: config.oldfp = true; break;
        case Effect::none: break;
    }
}

// "-name" or "-name=number" for a target option; returns the entry or null.
const TargetOption* match_target_option(const char* arg) {
    for (const TargetOption& option : kTargetOptions) {
        size_t n = std::strlen(option.name);
        // A matching prefix is not enough; what follows the name decides. "-volatile-regs=28"
        // leaves "=28" after 13 characters and matches, "-sc" leaves nothing and matches, but
        // "-sc=1" and a bare "-reg-args" fit no entry and yield null.
        if (std::strncmp(arg + 1, option.name, n) != 0) continue;
        const char* rest = arg + 1 + n;
        if (!option.takes_number && *rest == 0) return &option;
        if (option.takes_number && *rest == '=' && is_decimal(rest + 1)) return &option;
    }
    return nullptr;
}

// Options with a value either attached ("-j4", "-Idir") or in the next argument.
bool take_value(int argc, char** argv, int& i, size_t prefix, std::string& value) {
    // prefix is the length of the option itself, 2 for "-I". "-Idir" gives "dir" and leaves i
    // alone. For "-I dir" i moves on to the value, so that the caller's loop does not read it
    // again as an input file.
    if (argv[i][prefix]) {
        value = argv[i] + prefix;
        return true;
    }
    // False means that the option was the last argument and has no value.
    if (i + 1 >= argc) return false;
    value = argv[++i];
    return true;
}

}  // namespace

// The level indexes the table unchecked and must be 0 to 4. The parser guarantees this by
// accepting just one digit in that range, and the default in Options is 0.
long kelp_mask_for_level(int level) { return kOptMasks[level]; }

// The tests run from top to bottom and the first match wins, with the target option table tried
// last before the error. For a repeated single-valued option such as -o or -O the last one counts,
// while -I, -D and target options accumulate in kelp_args in the order given.
bool parse_command_line(int argc, char** argv, Options& opts) {
    bool tiny = false, huge = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        std::string value;
        // A lone "-" is taken as an input name, not as an option.
        if (arg[0] != '-' || arg[1] == 0) {
            opts.inputs.push_back(arg);
        } else if (!std::strcmp(arg, "--run")) {
            opts.run = true;
            // Takes everything that is left, even words that look like options of kd, so kd's own
            // options and input files must come before --run.
            for (++i; i < argc; ++i) opts.run_args.push_back(argv[i]);
        } else if (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help")) {
            opts.help = true;
        } else if (!std::strcmp(arg, "-o") || !std::strcmp(arg, "-M")) {
            // The next argument is taken as the file name whatever it looks like, even with a
            // leading dash.
            if (i + 1 >= argc) return fail(std::string("option ") + arg + " needs a file name");
            (arg[1] == 'o' ? opts.output : opts.map_file) = argv[++i];
        } else if (!std::strcmp(arg, "-S")) {
            opts.stop_after_asm = true;
        } else if (!std::strcmp(arg, "-v")) {
            opts.verbose = true;
        } else if (!std::strcmp(arg, "-nostdlib")) {
            opts.no_stdlib = true;
        } else if (!std::strcmp(arg, "-nostdinc")) {
            opts.no_stdinc = true;
        } else if (!std::strncmp(arg, "--include-dir=", 14) && arg[14]) {
            // An empty directory does not reach this branch: "--include-dir=" alone ends up as an
            // unknown option, and so does "--runtime=".
            opts.include_dir = arg + 14;
        } else if (!std::strcmp(arg, "-quiet")) {
            opts.kelp_args.push_back(arg);
        } else if (!std::strncmp(arg, "--runtime=", 10) && arg[10]) {
            opts.runtime_dir = arg + 10;
        } else if (arg[1] == 'O' && (arg[2] == 0 || (arg[2] >= '0' && arg[2] <= '4' && !arg[3]))) {
            // "-O" alone means level 1 and "-O3" gives 3. Forms such as "-O5" or "-O=31" fail the
            // test above and are reported as unknown options.
            opts.opt_level = arg[2] ? arg[2] - '0' : 1;
        } else if (arg[1] == 'j' && (arg[2] == 0 || is_decimal(arg + 2))) {
            // Both "-j4" and "-j 4" arrive here. The separate value has not been checked yet,
            // hence the second is_decimal; zero and negative numbers are refused by the last test.
            if (!take_value(argc, argv, i, 2, value) || !is_decimal(value.c_str()) ||
                std::atoi(value.c_str()) < 1)
                return fail("option -j needs a positive number");
            opts.jobs = std::atoi(value.c_str());
        } else if (arg[1] == 'I' || arg[1] == 'D') {
            if (!take_value(argc, argv, i, 2, value))
                return fail(std::string("option -") + arg[1] + " needs a value");
            // The two-word form is joined, so "-I inc" reaches kelp as the single argument
            // "-Iinc".
            opts.kelp_args.push_back(std::string("-") + arg[1] + value);
        } else if (const TargetOption* option = match_target_option(arg)) {
            // The option goes to kelp and into the configuration together, so the generated code
            // and the runtime linked with it are chosen from the same setting.
            opts.kelp_args.push_back(arg);
            apply_effect(option->effect, opts.config, tiny, huge);
        } else {
            return fail(std::string("unknown option <") + arg + ">");
        }
    }
    // mhuge wins over mtiny, as in the compiler.
    opts.config.model = huge ? Config::Model::huge
                        : tiny ? Config::Model::tiny
                               : Config::Model::large;
    // Help needs no input files, so this comes before the check for them. A bad option still fails
    // first, because the loop returns as soon as it meets one.
    if (opts.help) return true;
    if (opts.inputs.empty()) return fail("no input files");
    return true;
}

// The text repeats facts held elsewhere: the masks of kOptMasks, the default a.img in main, and
// the count of eight options whose Effect is not none. Change them together. It is also a printf
// format, so a literal percent sign would have to be doubled.
void print_help() {
    std::printf(
        "usage: kd [options] files... [-o image] [--run args...]\n"
        "  .c files are compiled by kelp (one process each), .asm files are taken as they\n"
        "  are; kas links them with the runtime of the chosen configuration.\n"
        "options:\n"
        "  -o FILE        output image (default a.img), or the assembly file with -S\n"
        "  -S             stop after compiling: write FILE.asm for every FILE.c\n"
        "  -O0 .. -O4     optimization level, given to kelp as -O=MASK:\n"
        "                 -O0 0, -O1 31, -O2 447, -O3 1471, -O4 7615 (-O alone is -O1)\n"
        "  -j N           run up to N kelp processes at a time\n"
        "  -IDIR, -DNAME[=VALUE], -quiet      passed to kelp\n"
        "  -nostdinc      do not search the compiler's own headers\n"
        "  --include-dir=DIR  the compiler's headers (default: environment KD_INCLUDE,\n"
        "                 else the source tree's include), searched after every -I\n"
        "  -mtiny -mhuge -sc -ptr24 -snes-muldiv -ieee -msfp4 -oldfp and the other\n"
        "                 target options (-name, or -name=N for number options) are\n"
        "                 passed to kelp; the first eight also select the runtime,\n"
        "                 and -ieee also defines __IEEEFP__ for float.h\n"
        "  -M FILE        symbol map from kas\n"
        "  -nostdlib      link without the runtime and C library\n"
        "  --runtime=DIR  runtime sources (default: environment KD_RUNTIME, else the\n"
        "                 source tree's lib/65816)\n"
        "  -v             print every command before running it\n"
        "  --run ARGS...  run the image on ksim with the remaining arguments and exit\n"
        "                 with its status (--snes-math with -snes-muldiv)\n");
}

}  // namespace kd
