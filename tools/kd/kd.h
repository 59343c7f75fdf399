// kd: the driver that compiles C with kelp, assembles and links with kas (adding the
// runtime for the chosen configuration) and optionally runs the image on ksim.
#pragma once

#include <string>
#include <vector>

namespace kd {

// The runtime configuration: everything that selects a different build of lib/65816.
struct Config {
    enum class Model { tiny, large, huge };
    Model model = Model::large;
    bool sc = false;        // jsr/rts calls
    bool ptr24 = false;     // 3-byte far and huge pointers
    bool snes = false;      // snes-muldiv: the multiply/divide unit is used
    bool ieee = false;
    bool msfp4 = false;
    bool oldfp = false;
    // The calling convention: the library must take arguments where callers put them.
    bool no_acc_parm = false;  // the first argument is not passed in A
    int reg_args = 0;          // 16-bit arguments passed in r0, r1, ...
};

struct Options {
    std::vector<std::string> inputs;
    std::string output;                     // -o
    bool stop_after_asm = false;            // -S
    int opt_level = 0;                      // -O0 .. -O4
    std::vector<std::string> kelp_args;     // -I, -D and every kelp option
    bool kelp_mask_given = false;           // -O=MASK: kelp's optimizer mask itself
    bool language_given = false;            // -c89, -c99 or -c11 (else kd gives -c11)
    bool unsigned_char = false;             // -unsigned-char
    int jobs = 1;                           // -j N
    bool run = false;                       // --run
    std::vector<std::string> run_args;      // after --run
    std::string map_file;                   // -M
    std::string runtime_dir;                // --runtime=DIR
    std::string include_dir;                // --include-dir=DIR
    bool no_stdinc = false;                 // -nostdinc
    bool no_stdlib = false;                 // -nostdlib
    bool verbose = false;                   // -v
    bool help = false;
    Config config;
};

// options.cpp
// Parses argv[1..]; on a bad command line prints "kd: ..." and returns false.
bool parse_command_line(int argc, char** argv, Options& opts);
void print_help();
long kelp_mask_for_level(int level);

// process.cpp
// Runs a program with an argument vector (no shell); returns its exit status,
// 128 + signal when it was killed, 127 when it could not be started.
int run_program(const std::vector<std::string>& argv, bool verbose);
// Runs up to `jobs` commands at a time; returns the index of the first that
// failed (or -1) and its status in `status`.
int run_parallel(const std::vector<std::vector<std::string>>& commands, int jobs, bool verbose,
                 int& status);

// runtime.cpp
std::string config_name(const Config& config);
// Makes sure the cached, configuration-specific runtime sources are up to date and
// returns their paths; prints "kd: ..." and returns false on failure.
bool prepare_runtime(const Config& config, const std::string& source_dir,
                     const std::string& cache_root, std::vector<std::string>& files);
// The cache directory of a configuration's runtime built from source_dir.
std::string runtime_cache_dir(const Config& config, const std::string& source_dir,
                              const std::string& cache_root);
// Applies the configuration to the text of one runtime source.
bool preprocess_runtime_source(const std::string& text, const std::string& file_name,
                               const Config& config, std::string& out, std::string& error);

// libc.cpp
// How the C library sources are compiled: the kelp executable, the compiler's
// headers, and the parallelism and verbosity of kd's own compilations.
struct LibraryBuild {
    std::string kelp;
    std::string include_dir;
    int jobs = 1;
    bool verbose = false;
};
// Compiles the C library sources named in <source_dir>/libc/sources.txt (if that
// file exists) that are not current, and appends the assembly files to `files`;
// prints "kd: ..." and returns false on failure.
bool prepare_c_library(const Config& config, const std::string& source_dir,
                       const std::string& cache_root, const LibraryBuild& build,
                       std::vector<std::string>& files);

// outputs.cpp
// The assembly file of a C file with -S: the -o name, else FILE.asm here.
std::string assembly_output(const Options& opts, const std::string& c_file);
// No output may be an input or be written twice; prints "kd: ..." and returns false.
bool check_outputs(const Options& opts);

// paths.cpp
std::string executable_dir();
std::string tool_path(const std::string& name);  // kelp, kas, ksim beside kd
std::string runtime_source_dir(const Options& opts);
// The directory of the compiler's own headers (float.h, stdint.h, ...).
std::string include_dir(const Options& opts);
std::string runtime_cache_root();
// A file name that cannot be mistaken for an option by the tools.
std::string as_operand(const std::string& path);

}  // namespace kd
