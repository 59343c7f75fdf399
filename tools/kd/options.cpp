// The command line of kd: its own options, and every option of kelp's generic and
// target tables, handed to kelp unchanged (some also choose the runtime configuration).
#include "kd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "main/options.h"

namespace kd {
namespace {

// kelp's optimizer masks for -O0 .. -O4. Bits: 1 register allocation, 2 optimizer on,
// 4 common subexpressions and copies, 8 constant propagation, 16 dead code, 32 global
// data flow, 128 loops, 256 stack sharing, 1024 points-to analysis, 2048 unrolling,
// 4096 inlining. Cross-module mode (16384) is never chosen: kd runs kelp per file.
const long kOptMasks[] = {0, 31, 447, 1471, 7615};

// What kd itself must record when it forwards a kelp option; none marks an option that is only
// forwarded.
enum class Effect {
    none, tiny, huge, sc, ptr24, snes, ieee, msfp4, oldfp, no_acc_parm, reg_args, unsigned_char,
    language
};

// kelp options that kd also acts on: the runtime configuration, the macros that tell
// the headers what the preprocessor cannot see, and the language mode.
struct OptionEffect {
    // Written without the leading dash, because it is compared with the name in kelp's option
    // descriptor.
    const char* name;
    Effect effect;
};

// The three language modes share one effect: kd only needs to know that a mode was chosen, so that
// kelp_command does not add -c11. An option absent from this table still reaches kelp.
const OptionEffect kOptionEffects[] = {
    {"mtiny", Effect::tiny},   {"mhuge", Effect::huge},          {"sc", Effect::sc},
    {"ptr24", Effect::ptr24},  {"snes-muldiv", Effect::snes},    {"ieee", Effect::ieee},
    {"msfp4", Effect::msfp4},  {"oldfp", Effect::oldfp},         {"unsigned-char", Effect::unsigned_char},
    {"no-acc-parm", Effect::no_acc_parm}, {"reg-args", Effect::reg_args},
    {"c89", Effect::language}, {"c99", Effect::language},        {"c11", Effect::language},
};

Effect effect_of(const char* name) {
    for (const OptionEffect& entry : kOptionEffects)
        if (!std::strcmp(entry.name, name)) return entry.effect;
    return Effect::none;
}

// Returns false so that a caller can report and give up in one statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "kd: %s\n", message.c_str());
    return false;
}

// Accepts one leading minus, so that -j-3 is recognized as a bad job count and gets the message
// about a positive number. An empty text or a lone minus is not a number.
bool is_decimal(const char* text) {
    if (*text == '-') ++text;
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

// The two memory models are only noted in tiny and huge. Setting config.model here would let the
// last option win, whereas parse_command_line must settle the model after all options are read.
void apply_effect(Effect effect, const std::string& value, Options& opts, bool& tiny, bool& huge) {
    Config& config = opts.config;
    switch (effect) {
        case Effect::tiny: tiny = true; break;
        case Effect::huge: huge = true; break;
        case Effect::sc: config.sc = true; break;
        case Effect::ptr24: config.ptr24 = true; break;
        case Effect::snes: config.snes = true; break;
        case Effect::ieee: config.ieee = true; break;
        case Effect::msfp4: config.msfp4 = true; break;
        case Effect::oldfp: config.oldfp = true; break;
        case Effect::no_acc_parm: config.no_acc_parm = true; break;
        // A value of 2 gives 2; a negative value or text without a leading number gives 0, which
        // config_name treats as no register arguments.
        case Effect::reg_args: config.reg_args = std::max(0, std::atoi(value.c_str())); break;
        case Effect::unsigned_char: opts.unsigned_char = true; break;
        case Effect::language: opts.language_given = true; break;
        case Effect::none: break;
    }
}

// An argument that kelp's own option tables accept is handed to kelp as it is (with
// the next argument when a value option ends in '=', as kelp reads it). kd checks
// that value options have their '=', since kelp may never run (only .asm inputs).
bool take_kelp_option(int argc, char** argv, int& i, Options& opts, bool& tiny, bool& huge) {
    const char* arg = argv[i];
    const option_desc* option = find_option(arg + 1);
    if (!option) return fail(std::string("unknown option <") + arg + ">");
    // Points just past the option's name: for -reg-args=2 it points at "=2". A flag without a
    // value leaves it at the terminating zero.
    const char* after_name = arg + 1 + std::strlen(option->name);
    if (option->kind & (OPT_TEXT | OPT_NUMBER)) {
        if (*after_name != '=')
            return fail(std::string("kelp option <") + arg + "> needs a value (-" + option->name +
                        "=...)");
        // kelp_command adds its own -o= for each C file, so one from the user would compete with
        // it. This catches -o=FILE; a plain -o is handled by parse_command_line before it gets
        // here.
        if (!std::strcmp(option->name, "o"))
            return fail("kd chooses kelp's output file: use -o FILE for the image");
        // Remembers an explicit mask such as -O=31, so that the mask of the -O level is not added
        // after it.
        if (!std::strcmp(option->name, "O")) opts.kelp_mask_given = true;
    }
    opts.kelp_args.push_back(arg);
    std::string value = *after_name ? after_name + 1 : "";
    // Reading after_name[1] is valid only because value options were checked above to have their
    // '='; for a flag it could lie past the end of the string, and the kind test stops before it.
    // With "-warn= 3" both arguments are forwarded separately and i moves on, so the 3 is not
    // taken for an input file.
    if ((option->kind & (OPT_TEXT | OPT_NUMBER)) && !after_name[1] && i + 1 < argc) {
        value = argv[++i];
        opts.kelp_args.push_back(value);
    }
    // Runs after the value is complete, so "-reg-args= 2" has the same effect as -reg-args=2.
    apply_effect(effect_of(option->name), value, opts, tiny, huge);
    return true;
}

// Options with a value either attached ("-j4", "-Idir") or in the next argument.
bool take_value(int argc, char** argv, int& i, size_t prefix, std::string& value) {
    // prefix is the length of the option itself: with 2, -Idir yields "dir", while a bare -I takes
    // the next argument and advances the caller's index.
    if (argv[i][prefix]) {
        value = argv[i] + prefix;
        return true;
    }
    // Nothing is printed and i is unchanged; the caller words the message for its own option.
    if (i + 1 >= argc) return false;
    value = argv[++i];
    return true;
}

}  // namespace

// The level is used as an index without a check, so it must be 0 to 4. The parser stores no other
// values.
long kelp_mask_for_level(int level) { return kOptMasks[level]; }

bool parse_command_line(int argc, char** argv, Options& opts) {
    bool tiny = false, huge = false;
    // The helpers receive i by reference and advance it when they consume a following argument.
    // kd's own options are tested first, and what none of them matches goes to kelp's tables.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        std::string value;
        // A lone "-" counts as an input, which check_inputs then refuses because it has no known
        // extension.
        if (arg[0] != '-' || arg[1] == 0) {
            opts.inputs.push_back(arg);
        } else if (!std::strcmp(arg, "--run")) {
            opts.run = true;
            // Consumes the rest of the line, which also ends the outer loop. Options for kd must
            // therefore come before --run; a later -v goes to the program.
            for (++i; i < argc; ++i) opts.run_args.push_back(argv[i]);
        } else if (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help")) {
            // Parsing continues, so a wrong option after -h is still reported as an error.
            opts.help = true;
        } else if (!std::strcmp(arg, "-o") || !std::strcmp(arg, "-M")) {
            // The next argument is taken even if it starts with a dash; as_operand later turns
            // such a name into ./-name for the tools.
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
            // 14 is the length of the prefix, as 10 is for --runtime=. An empty value does not
            // match here and falls through to the later branches.
            opts.include_dir = arg + 14;
        } else if (!std::strncmp(arg, "--runtime=", 10) && arg[10]) {
            opts.runtime_dir = arg + 10;
        } else if (arg[1] == 'O' && (arg[2] == 0 || (arg[2] >= '0' && arg[2] <= '4' && !arg[3]))) {
            // -O3 stores 3 and a bare -O stores 1, and the last level given wins. Forms such as
            // -O=31 or -O22 do not match and are left to kelp's tables.
            opts.opt_level = arg[2] ? arg[2] - '0' : 1;
        } else if (arg[1] == 'j' && (arg[2] == 0 || is_decimal(arg + 2))) {
            // Reached for -j, -j4 and -j-3 but not for -j4x, which goes on to kelp's tables. The
            // value is checked again because a bare -j takes its number from the next argument.
            if (!take_value(argc, argv, i, 2, value) || !is_decimal(value.c_str()) ||
                std::atoi(value.c_str()) < 1)
                return fail("option -j needs a positive number");
            opts.jobs = std::atoi(value.c_str());
        } else if (arg[1] == 'I' || arg[1] == 'D') {
            if (!take_value(argc, argv, i, 2, value))
                return fail(std::string("option -") + arg[1] + " needs a value");
            // Always joined into one argument, so "-I dir" reaches kelp as -Idir. The order is
            // kept, and with it the search order of the user's directories.
            opts.kelp_args.push_back(std::string("-") + arg[1] + value);
        } else if (!take_kelp_option(argc, argv, i, opts, tiny, huge)) {
            return false;
        }
    }
    // mhuge wins over mtiny, as in the compiler.
    opts.config.model = huge ? Config::Model::huge
                        : tiny ? Config::Model::tiny
                               : Config::Model::large;
    // Help needs no input files, so this return must come before the check for them.
    if (opts.help) return true;
    if (opts.inputs.empty()) return fail("no input files");
    return true;
}

// The masks in the text repeat kOptMasks and must be changed together with it. The text is also a
// printf format, so a literal percent sign would have to be doubled.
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
        "  -IDIR, -DNAME[=VALUE]  passed to kelp\n"
        "  -nostdinc      do not search the compiler's own headers\n"
        "  --include-dir=DIR  the compiler's headers (default: environment KD_INCLUDE,\n"
        "                 else the source tree's include), searched after every -I\n"
        "  kelp options   every other option of kelp is passed to kelp as written:\n"
        "                 -quiet, -c89, -c99, -c11, -ansi, -unsigned-char, -warn=N,\n"
        "                 -dontwarn=N, -maxerrors=N, -O=MASK (instead of -O0..-O4),\n"
        "                 -mtiny, -volatile-regs=N, ... (value options need =VALUE;\n"
        "                 -name= VALUE takes the next argument, as in kelp)\n"
        "                 the language mode is -c11 unless -c89, -c99 or -c11 is given;\n"
        "                 -mtiny -mhuge -sc -ptr24 -snes-muldiv -ieee -msfp4 -oldfp also\n"
        "                 select the runtime; -ieee also defines __IEEEFP__ for float.h,\n"
        "                 -unsigned-char __CHAR_UNSIGNED__ for limits.h\n"
        "  -M FILE        symbol map from kas\n"
        "  -nostdlib      link without the runtime and C library\n"
        "  --runtime=DIR  runtime sources (default: environment KD_RUNTIME, else the\n"
        "                 source tree's lib/65816)\n"
        "  -v             print every command before running it\n"
        "  --run ARGS...  run the image on ksim with the remaining arguments and exit\n"
        "                 with its status (--snes-math with -snes-muldiv)\n");
}

}  // namespace kd
