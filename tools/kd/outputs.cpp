// The files kd writes itself or has kelp and kas write: checked before anything runs, so
// that no output replaces an input and no two results share one file.
#include "kd.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace kd {
namespace {

namespace fs = std::filesystem;

bool fail(const std::string& message) {
    std::fprintf(stderr, "kd: %s\n", message.c_str());
    return false;
}

// By device and inode when both exist ("./x.c" and a link to x.c are x.c), else by the
// normalized absolute spelling when neither does.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    bool a_exists = fs::exists(a, ec), b_exists = fs::exists(b, ec);
    if (a_exists && b_exists) return fs::equivalent(a, b, ec);
    if (a_exists || b_exists) return false;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

bool is_c_file(const std::string& file) { return fs::path(file).extension() == ".c"; }

struct Output {
    std::string file;
    std::string source;  // the C file it is compiled from, or the option naming it
};

// The files of this run: the assembly files with -S, else the image and the map.
std::vector<Output> outputs_of(const Options& opts) {
    std::vector<Output> outputs;
    if (opts.stop_after_asm) {
        for (const std::string& input : opts.inputs)
            if (is_c_file(input)) outputs.push_back({assembly_output(opts, input), input});
        return outputs;
    }
    if (!opts.run || !opts.output.empty())
        outputs.push_back({opts.output.empty() ? "a.img" : opts.output, "-o"});
    if (!opts.map_file.empty()) outputs.push_back({opts.map_file, "-M"});
    return outputs;
}

}  // namespace

std::string assembly_output(const Options& opts, const std::string& c_file) {
    if (!opts.output.empty()) return opts.output;
    return fs::path(c_file).stem().string() + ".asm";
}

bool check_outputs(const Options& opts) {
    if (opts.stop_after_asm && !opts.output.empty() && opts.inputs.size() > 1)
        return fail("-o with -S needs a single input file");
    std::vector<Output> outputs = outputs_of(opts);
    for (const Output& output : outputs)
        for (const std::string& input : opts.inputs)
            if (same_file(output.file, input))
                return fail(output.file + ": output file is the input file " + input);
    // Two outputs are one file when two C files share a base name with -S, or when
    // -o and -M name the same file.
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (same_file(outputs[i].file, outputs[j].file))
                return fail(outputs[i].file + ": output of both " + outputs[j].source + " and " +
                            outputs[i].source);
    return true;
}

}  // namespace kd
