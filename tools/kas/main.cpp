// kas [-o image] [-M mapfile] [-e entry] file.asm...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assemble.h"
#include "link.h"

namespace {

// Turns assembly files into one linked image and, on request, a symbol map. The arguments fill an
// options value, the inputs are read and assembled into one object each, and the objects are
// linked together before anything is written. Read, assembly and link errors gather in one
// diagnostics value, which is checked before linking and again before output. Both outputs pass
// through write_output, which refuses to replace an input.
constexpr size_t max_messages = 100;
const char usage[] = "usage: kas [-o image] [-M mapfile] [-e entry] file.asm...\n";

struct options {
    std::string output = "a.img";
    std::string map;
    std::string entry = "__start";
    std::vector<std::string> files;
};

bool parse_args(int argc, char **argv, options &opt) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Null means the argument is not an option that takes a value. The value is taken as it
        // stands, so `-o -M` names the image "-M", and a repeated option keeps its last value.
        std::string *target = arg == "-o" ? &opt.output : arg == "-M" ? &opt.map : arg == "-e" ? &opt.entry : nullptr;
        if (target) {
            if (i + 1 >= argc) {
                std::cerr << "kas: option " << arg << " needs a value\n";
                return false;
            }
            *target = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "kas: unknown option " << arg << "\n" << usage;
            return false;
        } else {
            // A lone "-" also lands here as a file name, because an option needs more than one
            // character.
            opt.files.push_back(arg);
        }
    }
    if (opt.files.empty()) {
        std::cerr << usage;
        return false;
    }
    return true;
}

namespace fs = std::filesystem;

// On failure `why` may say more than "cannot read" (a directory opens but reads nothing).
bool read_file(const std::string &path, std::string &text, std::string &why) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        why = ": is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    // Inserting an empty file sets failbit on ss, not on in, so testing ss would reject empty
    // input.
    if (in.bad()) return false;
    text = ss.str();
    return true;
}

// The close flushes the last bytes: only its success means the file was written.
bool write_file(const std::string &path, const void *data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the open failed, the stream stays failed through write and close, and the final test
    // reports it.
    out.write(static_cast<const char *>(data), static_cast<std::streamsize>(size));
    out.close();
    return static_cast<bool>(out);
}

// Compared by device and inode, so "./a.asm" and a link to a.asm are a.asm.
bool is_input(const options &opt, const std::string &path) {
    std::error_code ec;
    // A path that does not exist yet gives an error in ec and compares false, so a new output
    // passes.
    for (const std::string &file : opt.files)
        if (fs::equivalent(path, file, ec)) return true;
    return false;
}

bool write_output(const options &opt, const std::string &path, const void *data, size_t size) {
    if (is_input(opt, path)) {
        std::cerr << "kas: cannot write '" << path << "': it is an input file\n";
        return false;
    }
    if (write_file(path, data, size)) return true;
    std::cerr << "kas: cannot write '" << path << "'\n";
    return false;
}

int report(const kas::diagnostics &diag) {
    size_t shown = 0;
    for (const std::string &m : diag.messages) {
        // Exactly 100 messages print in full; the 101st is replaced by the notice.
        if (++shown > max_messages) {
            std::cerr << "kas: too many errors\n";
            break;
        }
        std::cerr << m << "\n";
    }
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    options opt;
    if (!parse_args(argc, argv, opt)) return 1;
    kas::diagnostics diag;
    std::vector<kas::object> objects;
    for (const std::string &file : opt.files) {
        std::string text;
        std::string why;
        if (!read_file(file, text, why)) {
            diag.error("cannot read '" + file + "'" + why);
            continue;
        }
        objects.push_back(kas::assemble(file, text, diag));
    }
    // A file that could not be read adds no object, so linking now would work on an incomplete
    // set.
    if (diag.failed()) return report(diag);
    kas::linked_image image = kas::link(objects, opt.entry, diag);
    if (diag.failed()) return report(diag);
    std::vector<uint8_t> bytes = kas::image_file(image);
    if (!write_output(opt, opt.output, bytes.data(), bytes.size())) return 1;
    if (!opt.map.empty()) {
        std::string map = kas::map_file(image);
        std::error_code ec;
        bool written = false;
        // This needs the image already on disk: two names for one new file cannot compare equal
        // before it exists.
        if (fs::equivalent(opt.map, opt.output, ec))
            std::cerr << "kas: cannot write '" << opt.map << "': it is the image file\n";
        else
            written = write_output(opt, opt.map, map.data(), map.size());
        if (!written) {
            // No image without its map: a failed run leaves no result behind.
            if (fs::is_regular_file(opt.output, ec)) fs::remove(opt.output, ec);
            return 1;
        }
    }
    return 0;
}
