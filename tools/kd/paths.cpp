// Where kd finds the tools, the headers, the runtime sources and the runtime cache.
#include "kd.h"

#include <cstdlib>
#include <filesystem>

#ifndef KD_RUNTIME_DIR
#define KD_RUNTIME_DIR "lib/65816"
#endif

#ifndef KD_INCLUDE_DIR
#define KD_INCLUDE_DIR "include"
#endif

namespace kd {

namespace fs = std::filesystem;

std::string executable_dir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return self.parent_path().string();
}

std::string tool_path(const std::string& name) { return executable_dir() + "/" + name; }

std::string runtime_source_dir(const Options& opts) {
    if (!opts.runtime_dir.empty()) return opts.runtime_dir;
    if (const char* env = std::getenv("KD_RUNTIME"); env && *env) return env;
    return KD_RUNTIME_DIR;
}

std::string include_dir(const Options& opts) {
    if (!opts.include_dir.empty()) return opts.include_dir;
    if (const char* env = std::getenv("KD_INCLUDE"); env && *env) return env;
    return KD_INCLUDE_DIR;
}

// The build directory holding bin/kd also holds the cache: <build>/lib65816/<config>/.
std::string runtime_cache_root() {
    return (fs::path(executable_dir()).parent_path() / "lib65816").string();
}

std::string as_operand(const std::string& path) {
    return !path.empty() && path[0] == '-' ? "./" + path : path;
}

}  // namespace kd
