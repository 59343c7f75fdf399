// The runtime for one configuration: the sources of lib/65816 with the configuration
// applied, cached in <build>/lib65816/<config>/ and rewritten when a source changes.
//
// What a configuration changes in a source:
// - two constants are defined at the top: RETSZ (bytes of a return address: 3, or 2
//   with sc) and PTRSZ (bytes of a data pointer: 2 tiny, 3 ptr24, else 4);
// - the mnemonics "callf" and "retf" become jsl/rtl, or jsr/rts with sc;
// - lines between ".if FLAG" (or ".ifn FLAG") and ".else"/".endif" are kept only when
//   the flag is (not) set (the flags: the model, sc, ptr24, snes, the floating formats,
//   noacc for no-acc-parm, regargs1/regargs2 for reg-args of at least 1/2); the
//   directive lines themselves become comments, so kas's line numbers stay those of
//   the source plus the three header lines.
#include "kd.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef KD_RUNTIME_DIR
#define KD_RUNTIME_DIR "lib/65816"
#endif

namespace kd {

namespace fs = std::filesystem;

namespace {

struct Flag {
    const char* name;
    bool (*test)(const Config&);
};

const Flag kFlags[] = {
    {"sc", [](const Config& c) { return c.sc; }},
    {"tiny", [](const Config& c) { return c.model == Config::Model::tiny; }},
    {"large", [](const Config& c) { return c.model == Config::Model::large; }},
    {"huge", [](const Config& c) { return c.model == Config::Model::huge; }},
    {"ptr24", [](const Config& c) { return c.ptr24; }},
    {"snes", [](const Config& c) { return c.snes; }},
    {"ieee", [](const Config& c) { return c.ieee; }},
    {"msfp4", [](const Config& c) { return c.msfp4; }},
    {"oldfp", [](const Config& c) { return c.oldfp; }},
    {"noacc", [](const Config& c) { return c.no_acc_parm; }},
    {"regargs1", [](const Config& c) { return c.reg_args >= 1; }},
    {"regargs2", [](const Config& c) { return c.reg_args >= 2; }},
};

int pointer_size(const Config& config) {
    if (config.model == Config::Model::tiny) return 2;
    return config.ptr24 ? 3 : 4;
}

bool flag_value(const std::string& name, const Config& config, bool& value) {
    for (const Flag& flag : kFlags)
        if (name == flag.name) {
            value = flag.test(config);
            return true;
        }
    return false;
}

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool is_symbol_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.' || c == '@';
}

// Replaces the mnemonic callf/retf (after an optional label) by the call model's.
std::string substitute_mnemonic(const std::string& line, const Config& config) {
    size_t pos = 0;
    while (pos < line.size() && is_symbol_char(line[pos])) ++pos;
    if (pos < line.size() && pos > 0 && line[pos] == ':') ++pos;
    else pos = 0;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    size_t end = pos;
    while (end < line.size() && is_symbol_char(line[end])) ++end;
    std::string word = line.substr(pos, end - pos);
    const char* replacement = nullptr;
    if (word == "callf") replacement = config.sc ? "jsr" : "jsl";
    if (word == "retf") replacement = config.sc ? "rts" : "rtl";
    if (!replacement) return line;
    return line.substr(0, pos) + replacement + line.substr(end);
}

bool read_file(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Writes through a temporary file and a rename, so that kd processes running at the
// same time never see a half-written file.
bool write_file_atomically(const fs::path& path, const std::string& text,
                           fs::file_time_type time) {
    fs::path temp = path;
    temp += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary);
        if (!out) return false;
        out << text;
        if (!out) return false;
    }
    std::error_code ec;
    fs::last_write_time(temp, time, ec);
    if (!ec) fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

// The first line of a cached file: it names the source and the configuration, and
// changes when the way sources are rewritten changes (kFormat).
const int kFormat = 1;

std::string header_line(const std::string& source, const Config& config) {
    return "; " + source + " for the runtime configuration " + config_name(config) +
           " (kd format " + std::to_string(kFormat) + ")";
}

// A cached copy is current when it carries the source's modification time (set when
// it was written) and was made from the same source for the same configuration.
bool is_up_to_date(const fs::path& cached, const fs::path& source, const Config& config) {
    std::error_code ec;
    auto cached_time = fs::last_write_time(cached, ec);
    if (ec) return false;
    auto source_time = fs::last_write_time(source, ec);
    if (ec || cached_time != source_time) return false;
    std::ifstream in(cached);
    std::string first;
    std::getline(in, first);
    return first == header_line(source.string(), config);
}

bool list_sources(const fs::path& dir, std::vector<fs::path>& sources) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".asm")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    return !ec && !sources.empty();
}

// Runtimes built from another source tree (KD_RUNTIME, --runtime) get a directory of
// their own, so that they never replace the default one.
std::string cache_dir_name(const Config& config, const std::string& source_dir) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(source_dir, ec);
    fs::path standard = fs::weakly_canonical(KD_RUNTIME_DIR, ec);
    if (canonical == standard) return config_name(config);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%016zx", std::hash<std::string>{}(canonical.string()));
    return config_name(config) + suffix;
}

}  // namespace

std::string config_name(const Config& config) {
    std::string name = config.model == Config::Model::tiny   ? "tiny"
                       : config.model == Config::Model::huge ? "huge"
                                                             : "large";
    if (config.sc) name += "-sc";
    if (config.ptr24) name += "-ptr24";
    if (config.ieee) name += "-ieee";
    if (config.msfp4) name += "-msfp4";
    if (config.oldfp) name += "-oldfp";
    if (config.snes) name += "-snes";
    if (config.no_acc_parm) name += "-noacc";
    if (config.reg_args > 0) name += "-regargs" + std::to_string(config.reg_args);
    return name;
}

bool preprocess_runtime_source(const std::string& text, const std::string& file_name,
                               const Config& config, std::string& out, std::string& error) {
    std::ostringstream result;
    result << header_line(file_name, config) << "\nRETSZ = " << (config.sc ? 2 : 3) << "\nPTRSZ = " << pointer_size(config) << "\n";
    // One entry per open .if: whether its lines are kept, and whether .else was seen.
    struct Open { bool keep; bool outer_keep; bool had_else; };
    std::vector<Open> open;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto keeping = [&] { return open.empty() || open.back().keep; };
    auto fail = [&](const std::string& message) {
        error = file_name + ":" + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::string word = trim(line);
        bool negated = word.rfind(".ifn ", 0) == 0;
        if (negated || word.rfind(".if ", 0) == 0) {
            std::string name = trim(word.substr(negated ? 5 : 4));
            bool value = false;
            if (!flag_value(name, config, value))
                return fail("unknown configuration flag <" + name + ">");
            bool outer = keeping();
            open.push_back({outer && value != negated, outer, false});
            result << ";" << word << "\n";
        } else if (word == ".else") {
            if (open.empty() || open.back().had_else) return fail(".else without .if");
            open.back().keep = open.back().outer_keep && !open.back().keep;
            open.back().had_else = true;
            result << ";" << word << "\n";
        } else if (word == ".endif") {
            if (open.empty()) return fail(".endif without .if");
            open.pop_back();
            result << ";" << word << "\n";
        } else if (keeping()) {
            result << substitute_mnemonic(line, config) << "\n";
        } else {
            result << ";\n";
        }
    }
    if (!open.empty()) return fail(".if without .endif");
    out = result.str();
    return true;
}

std::string runtime_cache_dir(const Config& config, const std::string& source_dir,
                              const std::string& cache_root) {
    return (fs::path(cache_root) / cache_dir_name(config, source_dir)).string();
}

bool prepare_runtime(const Config& config, const std::string& source_dir,
                     const std::string& cache_root, std::vector<std::string>& files) {
    std::vector<fs::path> sources;
    if (!list_sources(source_dir, sources)) {
        std::fprintf(stderr, "kd: no runtime sources in %s\n", source_dir.c_str());
        return false;
    }
    fs::path dir = fs::path(cache_root) / cache_dir_name(config, source_dir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "kd: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    for (const fs::path& source : sources) {
        fs::path cached = dir / source.filename();
        files.push_back(cached.string());
        if (is_up_to_date(cached, source, config)) continue;
        std::string text, out, error;
        if (!read_file(source, text)) {
            std::fprintf(stderr, "kd: cannot read %s\n", source.c_str());
            return false;
        }
        if (!preprocess_runtime_source(text, source.string(), config, out, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        std::error_code time_error;
        if (!write_file_atomically(cached, out, fs::last_write_time(source, time_error))) {
            std::fprintf(stderr, "kd: cannot write %s\n", cached.c_str());
            return false;
        }
    }
    // Cached files whose source is gone would still be linked: remove them.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path& path = entry.path();
        if (path.extension() == ".asm" &&
            std::find(files.begin(), files.end(), path.string()) == files.end())
            stale.push_back(path);
    }
    for (const fs::path& path : stale) fs::remove(path, ec);
    return true;
}

}  // namespace kd
