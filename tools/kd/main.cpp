// kd: compiles .c files with kelp, links them and .asm files with the runtime through
// kas, and runs the image on ksim with --run.
#include "kd.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A private directory for intermediate files, removed when kd ends.
struct TempDir {
    // Stays empty until create() succeeds, which is how the destructor knows whether there is a
    // directory to remove. Pass this struct by reference: the destructor of a copy would delete
    // the directory while it is still in use.
    std::string path;
    bool create() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kd.XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable buffer with a terminating
        // zero, not the string's const data.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (!mkdtemp(buffer.data())) return false;
        path = buffer.data();
        return true;
    }
    ~TempDir() {
        // With an error_code, a failed removal is ignored instead of throwing a filesystem error
        // out of the destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

bool has_extension(const std::string& file, const char* extension) {
    return fs::path(file).extension() == extension;
}

// The assembly file kelp writes for one C file.
std::string assembly_name(const kd::Options& opts, const std::string& c_file, size_t index,
                          const TempDir& temp) {
    // With -S the assembly is the result itself, so it goes straight to the name that
    // check_outputs has already compared with the inputs.
    if (opts.stop_after_asm) return kd::assembly_output(opts, c_file);
    // The index keeps equal base names apart: a/x.c and b/x.c become 0_x.asm and 1_x.asm.
    return temp.path + "/" + std::to_string(index) + "_" + fs::path(c_file).stem().string() + ".asm";
}

std::vector<std::string> kelp_command(const kd::Options& opts, const std::string& c_file,
                                      const std::string& asm_file) {
    std::vector<std::string> argv = {kd::tool_path("kelp")};
    argv.insert(argv.end(), opts.kelp_args.begin(), opts.kelp_args.end());
    // The compiler's headers come after the user's -I directories. float.h and limits.h
    // cannot see kelp's ieee and unsigned-char options, so they are told through macros.
    if (!opts.no_stdinc) argv.push_back("-I" + kd::include_dir(opts));
    if (opts.config.ieee) argv.push_back("-D__IEEEFP__=1");
    if (opts.unsigned_char) argv.push_back("-D__CHAR_UNSIGNED__=1");
    // The newest language mode unless the user chose one.
    if (!opts.language_given) argv.push_back("-c11");
    // Level 2 gives mask 447 and the argument -O=447; level 0 gives mask 0 and no -O argument. A
    // -O=MASK from the user is already among kelp_args and suppresses this one.
    long mask = kd::kelp_mask_for_level(opts.opt_level);
    if (mask && !opts.kelp_mask_given) argv.push_back("-O=" + std::to_string(mask));
    argv.push_back("-o=" + asm_file);
    argv.push_back(kd::as_operand(c_file));
    return argv;
}

// Compiles every C file; the assembly files to link are appended to `assembly`.
bool compile(const kd::Options& opts, const TempDir& temp, std::vector<std::string>& assembly) {
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> c_files;
    for (const std::string& input : opts.inputs)
        if (has_extension(input, ".c")) c_files.push_back(input);
    // commands and c_files grow in step, so the index that run_parallel returns also picks the C
    // file to name in the message.
    for (size_t i = 0; i < c_files.size(); ++i) {
        std::string asm_file = assembly_name(opts, c_files[i], i, temp);
        commands.push_back(kelp_command(opts, c_files[i], asm_file));
        assembly.push_back(asm_file);
    }
    int status = 0;
    int failed = kd::run_parallel(commands, opts.jobs, opts.verbose, status);
    // A negative index means that no failure was recorded. With only assembly inputs there are no
    // commands, and the step succeeds this way.
    if (failed < 0) return true;
    std::fprintf(stderr, "kd: kelp failed on %s (status %d)\n", c_files[failed].c_str(), status);
    return false;
}

bool check_inputs(const kd::Options& opts) {
    for (const std::string& input : opts.inputs) {
        // The comparison is case-sensitive, so x.C is refused. link() relies on this check, since
        // it hands whatever is not .c to kas as assembly.
        if (!has_extension(input, ".c") && !has_extension(input, ".asm") &&
            !has_extension(input, ".s")) {
            std::fprintf(stderr, "kd: %s: unknown kind of file (expected .c, .asm or .s)\n",
                         input.c_str());
            return false;
        }
        std::error_code ec;
        fs::file_status status = fs::status(input, ec);
        // The directory test comes before the regular-file test because a directory would fail
        // that one too and get the vaguer message.
        const char* problem = !fs::exists(status)         ? "no such file"
                              : fs::is_directory(status)  ? "is a directory"
                              : !fs::is_regular_file(status) ? "not a regular file"
                                                          : nullptr;
        if (problem) {
            std::fprintf(stderr, "kd: %s: %s\n", input.c_str(), problem);
            return false;
        }
    }
    return true;
}

bool link(const kd::Options& opts, const std::vector<std::string>& assembly,
          const std::string& image) {
    std::vector<std::string> argv = {kd::tool_path("kas"), "-o", kd::as_operand(image)};
    if (!opts.map_file.empty()) {
        argv.push_back("-M");
        argv.push_back(kd::as_operand(opts.map_file));
    }
    // kas receives the user's assembly files first, then the compiled ones, then the runtime,
    // whatever the mix of kinds on the command line.
    for (const std::string& input : opts.inputs)
        if (!has_extension(input, ".c")) argv.push_back(kd::as_operand(input));
    for (const std::string& file : assembly) argv.push_back(kd::as_operand(file));
    if (!opts.no_stdlib) {
        std::vector<std::string> runtime;
        kd::LibraryBuild build;
        build.kelp = kd::tool_path("kelp");
        build.include_dir = kd::include_dir(opts);
        build.jobs = opts.jobs;
        build.verbose = opts.verbose;
        std::string sources = kd::runtime_source_dir(opts);
        // Both calls share one list: prepare_runtime appends its files, then prepare_c_library
        // gets the same vector. If the first fails, the second is not run.
        if (!kd::prepare_runtime(opts.config, sources, kd::runtime_cache_root(), runtime) ||
            !kd::prepare_c_library(opts.config, sources, kd::runtime_cache_root(), build, runtime))
            return false;
        argv.insert(argv.end(), runtime.begin(), runtime.end());
    }
    int status = kd::run_program(argv, opts.verbose);
    if (status == 0) return true;
    std::fprintf(stderr, "kd: kas failed (status %d)\n", status);
    return false;
}

// The result becomes kd's own exit status: the program's status from ksim, 128 plus the signal
// number if ksim was killed, or 127 if it could not be started.
int run_image(const kd::Options& opts, const std::string& image) {
    std::vector<std::string> argv = {kd::tool_path("ksim")};
    if (opts.config.snes) argv.push_back("--snes-math");
    argv.push_back(kd::as_operand(image));
    argv.insert(argv.end(), opts.run_args.begin(), opts.run_args.end());
    return kd::run_program(argv, opts.verbose);
}

}  // namespace

int main(int argc, char** argv) {
    kd::Options opts;
    if (!kd::parse_command_line(argc, argv, opts)) return 1;
    if (opts.help) {
        kd::print_help();
        return 0;
    }
    if (!check_inputs(opts) || !kd::check_outputs(opts)) return 1;
    // From here on each return from main removes the directory. run_image waits for ksim to end,
    // so an image kept in the directory exists for the whole run.
    TempDir temp;
    if (!temp.create()) {
        std::fprintf(stderr, "kd: cannot create a temporary directory\n");
        return 1;
    }
    std::vector<std::string> assembly;
    if (!compile(opts, temp, assembly)) return 1;
    if (opts.stop_after_asm) return 0;
    // An image made only for --run is temporary; naming it with -o keeps it. Without either option
    // the result is a.img in the current directory.
    std::string image = !opts.output.empty() ? opts.output
                        : opts.run          ? temp.path + "/a.img"
                                            : "a.img";
    if (!link(opts, assembly, image)) return 1;
    return opts.run ? run_image(opts, image) : 0;
}
