// The C part of the runtime: the C library sources listed in lib/65816/libc/
// sources.txt, compiled by kelp for the configuration into
// <build>/lib65816/<configuration>/libc/ and linked like the assembly files.
//
// A compiled file is current when its stamp file (beside it) holds the key of the
// last compilation: the kelp command and the modification times of kelp, the
// source, the C library's own headers and the compiler's headers. Outputs are
// written under a temporary name and renamed, so that kd processes running at the
// same time never link a half-written file.
#include "kd.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kd {

namespace fs = std::filesystem;

namespace {

// The kelp mask the library is compiled at. Register allocation stays off, so no
// value lives in a register across the calls of qsort's comparison or of the
// atexit functions, whatever volatile-regs the program's code was compiled with.
const long kLibcMask = 0;

const char* const kLibcOptions[] = {"-quiet"};

// The configuration's target options, as kelp takes them, and the volatile-regs
// setting: the library saves every zero-page register it uses (so it keeps what any
// caller expects to survive a call), except r0-r3 with oldfp, which returns
// floating values there (callers compiled with volatile-regs above 28 are then not
// served). The calling convention's options (no-acc-parm, reg-args) are the program's,
// so that the library takes its arguments where the program's calls put them.
struct ConfigOption {
    bool (*applies)(const Config&);
    const char* option;
};

const ConfigOption kConfigOptions[] = {
    {[](const Config& c) { return !c.oldfp; }, "-volatile-regs=32"},
    {[](const Config& c) { return c.oldfp; }, "-volatile-regs=28"},
    {[](const Config& c) { return c.model == Config::Model::tiny; }, "-mtiny"},
    {[](const Config& c) { return c.model == Config::Model::huge; }, "-mhuge"},
    {[](const Config& c) { return c.sc; }, "-sc"},
    {[](const Config& c) { return c.ptr24; }, "-ptr24"},
    {[](const Config& c) { return c.ieee; }, "-ieee"},
    {[](const Config& c) { return c.ieee; }, "-D__IEEEFP__=1"},
    {[](const Config& c) { return c.msfp4; }, "-msfp4"},
    {[](const Config& c) { return c.oldfp; }, "-oldfp"},
    {[](const Config& c) { return c.snes; }, "-snes-muldiv"},
    {[](const Config& c) { return c.no_acc_parm; }, "-no-acc-parm"},
};

// reg-args with its value (none for 0, the default).
void add_reg_args(const Config& config, std::vector<std::string>& argv) {
    if (config.reg_args > 0) argv.push_back("-reg-args=" + std::to_string(config.reg_args));
}

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The names in sources.txt: one per line; blank lines and "#" comments skipped.
std::vector<std::string> read_source_list(const fs::path& list) {
    std::vector<std::string> names;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        std::string name = trim(line.substr(0, line.find('#')));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::vector<fs::path> headers_in(const fs::path& dir) {
    std::vector<fs::path> headers;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".h") headers.push_back(entry.path());
    std::sort(headers.begin(), headers.end());
    return headers;
}

void append_file_time(std::ostringstream& key, const fs::path& path) {
    std::error_code ec;
    auto time = fs::last_write_time(path, ec);
    key << path.string() << " " << (ec ? -1 : (long long)time.time_since_epoch().count())
        << "\n";
}

std::string build_key(const std::vector<std::string>& command, const fs::path& source,
                      const std::vector<fs::path>& headers) {
    std::ostringstream key;
    for (const std::string& arg : command) key << arg << "\n";
    append_file_time(key, command[0]);
    append_file_time(key, source);
    for (const fs::path& header : headers) append_file_time(key, header);
    return key.str();
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool write_text(const fs::path& path, const std::string& text) {
    fs::path temp = path;
    temp += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// One library source that needs compiling.
struct Job {
    fs::path output;
    fs::path temp_output;
    fs::path stamp;
    std::string key;
    std::string source;
};

std::vector<std::string> kelp_command(const Config& config, const LibraryBuild& build,
                                      const fs::path& libc_dir) {
    std::vector<std::string> argv = {build.kelp};
    argv.insert(argv.end(), std::begin(kLibcOptions), std::end(kLibcOptions));
    for (const ConfigOption& option : kConfigOptions)
        if (option.applies(config)) argv.push_back(option.option);
    add_reg_args(config, argv);
    argv.push_back("-I" + libc_dir.string());
    argv.push_back("-I" + build.include_dir);
    if (kLibcMask) argv.push_back("-O=" + std::to_string(kLibcMask));
    return argv;
}

// Removes compiled files (and stamps) whose source left the list.
void remove_stale(const fs::path& dir, const std::vector<std::string>& files) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        fs::path path = entry.path();
        fs::path compiled = path.extension() == ".stamp" ? fs::path(path).replace_extension("")
                                                         : path;
        if (compiled.extension() == ".asm" &&
            std::find(files.begin(), files.end(), compiled.string()) == files.end())
            stale.push_back(path);
    }
    for (const fs::path& path : stale) fs::remove(path, ec);
}

bool compile_jobs(const std::vector<Job>& jobs, const std::vector<std::string>& base,
                  const LibraryBuild& build) {
    std::vector<std::vector<std::string>> commands;
    for (const Job& job : jobs) {
        std::vector<std::string> argv = base;
        argv.push_back("-o=" + job.temp_output.string());
        argv.push_back(as_operand(job.source));
        commands.push_back(argv);
    }
    int status = 0;
    int failed = run_parallel(commands, build.jobs, build.verbose, status);
    std::error_code ec;
    if (failed >= 0) {
        for (const Job& job : jobs) fs::remove(job.temp_output, ec);
        std::fprintf(stderr, "kd: kelp failed on %s (status %d)\n",
                     jobs[failed].source.c_str(), status);
        return false;
    }
    for (const Job& job : jobs) {
        fs::rename(job.temp_output, job.output, ec);
        if (ec || !write_text(job.stamp, job.key)) {
            std::fprintf(stderr, "kd: cannot write %s\n", job.output.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

bool prepare_c_library(const Config& config, const std::string& source_dir,
                       const std::string& cache_root, const LibraryBuild& build,
                       std::vector<std::string>& files) {
    fs::path libc_dir = fs::path(source_dir) / "libc";
    fs::path list = libc_dir / "sources.txt";
    std::error_code ec;
    if (!fs::is_regular_file(list, ec)) return true;
    fs::path dir = fs::path(runtime_cache_dir(config, source_dir, cache_root)) / "libc";
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "kd: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::vector<fs::path> headers = headers_in(libc_dir);
    for (const fs::path& header : headers_in(build.include_dir)) headers.push_back(header);
    std::vector<std::string> base = kelp_command(config, build, libc_dir);
    std::vector<std::string> compiled;
    std::vector<Job> jobs;
    for (const std::string& name : read_source_list(list)) {
        fs::path source = libc_dir / name;
        if (!fs::is_regular_file(source, ec)) {
            std::fprintf(stderr, "kd: %s: no such C library source\n", source.c_str());
            return false;
        }
        Job job;
        job.source = source.string();
        job.output = dir / (fs::path(name).stem().string() + ".asm");
        job.temp_output = job.output;
        job.temp_output += ".tmp" + std::to_string(getpid());
        job.stamp = job.output;
        job.stamp += ".stamp";
        job.key = build_key(base, source, headers);
        compiled.push_back(job.output.string());
        if (read_text(job.stamp) != job.key || !fs::is_regular_file(job.output, ec))
            jobs.push_back(job);
    }
    remove_stale(dir, compiled);
    if (!jobs.empty() && !compile_jobs(jobs, base, build)) return false;
    files.insert(files.end(), compiled.begin(), compiled.end());
    return true;
}

}  // namespace kd
