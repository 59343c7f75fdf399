/*
 * Turns assembly text into machine code for tests, packs bytes into image files, and reads and
 * writes files. assemble_lines encodes a line with the widths held in a tracker and only then
 * shows the line to that tracker, so a line is encoded with the state left by the lines before it.
 * image_file lays segments out as a byte vector that write_file can store, for instance in a
 * directory from temp_dir.
 */
#include "program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "encode.h"

namespace ksim_test {

namespace {

// Value of the "#$NN" operand of a rep/sep line.
unsigned flag_operand(const std::string &line) {
    size_t dollar = line.find('$');
    // A line without '$' yields 0 and so changes no width; "rep #$30" yields 0x30.
    return dollar == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(line.substr(dollar + 1), nullptr, 16));
}

struct widths {
    bool native = false, carry = false, m16 = false, x16 = false;
    // Only the first three characters are compared, so a line must start with its lower-case
    // mnemonic, without indentation.
    void follow(const std::string &line) {
        std::string op = line.substr(0, 3);
        if (op == "clc") carry = false;
        if (op == "sec") carry = true;
        if (op == "xce") {
            native = !carry;
            // Emulation mode has only 8-bit registers, so both widths fall back.
            if (!native) m16 = x16 = false;
        }
        if (op == "rep" && native) {
            unsigned bits = flag_operand(line);
            if (bits & 0x20) m16 = true;
            if (bits & 0x10) x16 = true;
        }
        if (op == "sep") {
            unsigned bits = flag_operand(line);
            if (bits & 0x20) m16 = false;
            if (bits & 0x10) x16 = false;
        }
    }
};

}  // namespace

std::vector<uint8_t> assemble_lines(const std::vector<std::string> &lines, uint32_t origin) {
    std::vector<uint8_t> out;
    widths w;
    for (const std::string &line : lines) {
        // Only the low 16 bits advance: origin 0x01FFFE plus 4 bytes gives 0x010002, still in bank
        // 1.
        uint32_t pc = (origin & 0xFF0000) | ((origin + out.size()) & 0xFFFF);
        kas::encoded code = kas::encode_instruction(line, pc, w.m16, w.x16);
        if (!code.ok) throw std::runtime_error("cannot assemble '" + line + "': " + code.error);
        out.insert(out.end(), code.bytes.begin(), code.bytes.end());
        w.follow(line);
    }
    return out;
}

std::vector<uint8_t> image_file(uint32_t entry, const std::vector<segment_bytes> &segments) {
    std::vector<uint8_t> out;
    auto word = [&](uint32_t v) {
        // Least significant byte first, whatever the host's byte order.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out = {'K', 'I', 'M', 'G'};
    word(1);
    word(entry);
    word(static_cast<uint32_t>(segments.size()));
    for (const segment_bytes &s : segments) {
        word(s.address);
        word(static_cast<uint32_t>(s.bytes.size()));
        out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    }
    return out;
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

std::string read_text(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string temp_dir() {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ksim_test_XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    return buffer.data();
}

}  // namespace ksim_test
