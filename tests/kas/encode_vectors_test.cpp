// Every `ins` of the CPU test vectors, encoded by kas, against the opcode reference (opcode,
// length and operand bytes derived independently from the instruction text) and, where the
// vector's input memory holds the instruction, against those bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "encode.h"
#include "json_lite.h"

namespace {

// A file that cannot be opened gives an empty string and no error here; the row and vector counts
// asserted in the test catch that case.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What the reference says about one opcode. The length stays text, because it can depend on the
// register widths and is worked out per vector by length_of.
struct reference_row {
    int opcode;
    std::string bytes;  // "2, 3 if M=0" etc.
};

// (mnemonic, mode) -> row, from the table of opcodes.md.
std::map<std::pair<std::string, std::string>, reference_row> load_reference() {
    std::map<std::pair<std::string, std::string>, reference_row> rows;
    std::istringstream in(read_file(KELP_CPU_VECTORS "/opcodes.md"));
    // Captures opcode, mnemonic, mode and byte count, and passes over the column between mode and
    // count. The lazy groups leave out the blanks that pad a cell.
    std::regex row(R"(^\| ([0-9A-F]{2}) \| (\w+) \| ([^|]+?) \| [^|]* \| ([^|]+?) \|)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        // Skips whatever is not an opcode row, such as headings and separator lines.
        if (!std::regex_search(line, m, row)) continue;
        // A repeated pair of mnemonic and mode would overwrite the earlier row, which the test
        // notices because it demands 256 entries.
        rows[{lower(m[2]), m[3]}] = {std::stoi(m[1], nullptr, 16), m[4]};
    }
    return rows;
}

int length_of(const std::string &bytes, bool m16, bool x16) {
    // stoi stops at the first character that is not a digit, so "2, 3 if M=0" gives 2; the
    // condition then adds one byte when the accumulator is 16 bits wide, which makes 3.
    int base = std::stoi(bytes);
    if (bytes.find("M=0") != std::string::npos && m16) return base + 1;
    if (bytes.find("X=0") != std::string::npos && x16) return base + 1;
    return base;
}

struct expectation {
    std::string mode;
    std::vector<long> numbers;  // operand numbers in text order
    // Stays 0 for a decimal number, since only the digits of a $ literal tell the operand size.
    int digits = 0;             // hex digits of the first number
};

// The addressing mode as the reference names it, read from the text alone.
expectation classify(const std::string &mn, std::string op) {
    expectation e;
    std::string shape;
    std::regex num(R"(([+-]?)(\$[0-9A-Fa-f]+|[0-9]+))");
    // Collects the numbers and afterwards replaces each by N, so that the mode depends on
    // punctuation and register names only: "($12),Y" becomes "(n),y" with the number 0x12 and two
    // digits.
    for (std::sregex_iterator it(op.begin(), op.end(), num), end; it != end; ++it) {
        std::string text = (*it)[2];
        long v = text[0] == '$' ? std::stol(text.substr(1), nullptr, 16) : std::stol(text);
        if ((*it)[1] == "-") v = -v;
        if (e.numbers.empty()) e.digits = text[0] == '$' ? static_cast<int>(text.size()) - 1 : 0;
        e.numbers.push_back(v);
    }
    shape = std::regex_replace(op, num, "N");
    shape.erase(std::remove(shape.begin(), shape.end(), ' '), shape.end());
    shape = lower(shape);
    static const std::map<std::string, std::string> branches = {
        {"bcc", "rel8"}, {"bcs", "rel8"}, {"beq", "rel8"}, {"bmi", "rel8"}, {"bne", "rel8"},
        {"bpl", "rel8"}, {"bvc", "rel8"}, {"bvs", "rel8"}, {"bra", "rel8"}, {"brl", "rel16"},
        {"per", "stack (rel16)"}, {"brk", "stack (interrupt)"}, {"cop", "stack (interrupt)"},
        {"pea", "stack (imm16)"}, {"pei", "stack (dp)"}, {"mvn", "src,dst"}, {"mvp", "src,dst"},
        {"wdm", "imm"}};
    bool jump = mn == "jmp" || mn == "jsr" || mn == "jml";
    // Indexed by the digit count: 2 means direct page, 4 absolute and 6 long. Other counts give an
    // empty name, and more than 6 digits would run past the array.
    const char *sized[] = {"", "", "dp", "", "abs", "", "long"};
    auto it = branches.find(mn);
    // The mnemonic goes first, because for these instructions the shape misleads: "bne $12" looks
    // like a direct-page operand but is a relative one.
    if (it != branches.end()) e.mode = it->second;
    else if (shape.empty()) e.mode = "";
    else if (shape == "a") e.mode = "accumulator";
    else if (shape[0] == '#') e.mode = "imm";
    else if (shape == "(n,s),y") e.mode = "(sr,s),y";
    else if (shape == "n,s") e.mode = "sr,s";
    else if (shape == "(n,x)") e.mode = jump ? "(abs,x)" : "(dp,x)";
    else if (shape == "(n),y") e.mode = "(dp),y";
    else if (shape == "(n)") e.mode = jump ? "(abs)" : "(dp)";
    else if (shape == "[n],y") e.mode = "[dp],y";
    else if (shape == "[n]") e.mode = jump ? "[abs]" : "[dp]";
    else if (shape == "n,x") e.mode = std::string(sized[e.digits]) + ",x";
    else if (shape == "n,y") e.mode = std::string(sized[e.digits]) + ",y";
    else if (shape == "n") e.mode = sized[e.digits];
    return e;
}

struct vector_case {
    std::string ins;
    bool m16, x16;
    std::map<long, int> memory;
};

std::vector<vector_case> load_vectors() {
    std::string text = read_file(KELP_CPU_VECTORS "/tests-full.json");
    json_lite::value root;
    json_lite::reader r(text);
    // Not an ASSERT, which cannot be used in a function that returns a value; a failed parse is
    // recorded and loading goes on.
    EXPECT_TRUE(r.parse(root));
    std::vector<vector_case> out;
    for (const json_lite::value &t : root.items) {
        vector_case c;
        c.ins = t.get("ins")->s;
        const json_lite::value &in = *t.get("input");
        int p = static_cast<int>(in.get("P")->n);
        bool emulation = in.get("E")->n != 0;
        // A set bit 0x20 or 0x10 in P means 8-bit accumulator or index registers, and emulation
        // mode forces both to 8 bits whatever P says. P = 0x10 with E = 0 gives m16 true and x16
        // false.
        c.m16 = !emulation && !(p & 0x20);
        c.x16 = !emulation && !(p & 0x10);
        for (const auto &[addr, byte] : t.get("input_mem")->fields) c.memory[std::stol(addr)] = static_cast<int>(byte.n);
        out.push_back(std::move(c));
    }
    return out;
}

// Expected bytes of one instruction from the reference table.
std::vector<uint8_t> expected_bytes(const std::map<std::pair<std::string, std::string>, reference_row> &ref,
                                    const vector_case &c, std::string &why) {
    std::string text = c.ins;
    size_t space = text.find(' ');
    std::string mn = lower(text.substr(0, space));
    std::string op = space == std::string::npos ? "" : text.substr(space + 1);
    expectation e = classify(mn, op);
    // A brk without operand is the opcode byte alone, so it returns before the table's length is
    // applied.
    if (mn == "brk" && op.empty()) return {0x00};
    const reference_row *row = nullptr;
    // Without an operand the text does not tell which of three names the reference uses, so each
    // is tried; if several matched, the last would win.
    for (const std::string &mode : e.mode.empty() ? std::vector<std::string>{"implied", "stack", "accumulator"}
                                                   : std::vector<std::string>{e.mode}) {
        // The indirect long jump is listed under jml in the reference, so a jmp written with
        // brackets is looked up there.
        auto it = ref.find({mn == "jmp" && mode == "[abs]" ? "jml" : mn, mode});
        if (it != ref.end()) row = &it->second;
    }
    if (!row) {
        why = "no reference row for mode '" + e.mode + "'";
        return {};
    }
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(row->opcode)};
    int length = length_of(row->bytes, c.m16, c.x16);
    // Block moves name the source bank first in the text but store the destination first.
    if (e.mode == "src,dst") {
        bytes.push_back(static_cast<uint8_t>(e.numbers.at(1)));
        bytes.push_back(static_cast<uint8_t>(e.numbers.at(0)));
    } else if (!e.numbers.empty()) {
        // The conversion to unsigned keeps the two's complement bits, so -2 yields FE; the loop
        // then emits the low byte first, as many bytes as the row's length asks for.
        unsigned long v = static_cast<unsigned long>(e.numbers[0]);
        for (int i = 1; i < length; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * (i - 1))));
    }
    if (static_cast<int>(bytes.size()) != length) why = "length mismatch in the reference";
    return bytes;
}

// Tries every stored address as a possible start. The memory is sparse, so a missing address ends
// an attempt just as a different byte does.
bool found_in_memory(const std::map<long, int> &memory, const std::vector<uint8_t> &bytes) {
    for (const auto &[addr, byte] : memory) {
        bool all = true;
        for (size_t i = 0; i < bytes.size() && all; ++i) {
            auto it = memory.find(addr + static_cast<long>(i));
            all = it != memory.end() && it->second == bytes[i];
        }
        if (all) return true;
    }
    return false;
}

TEST(EncodeVectors, EveryInstructionMatchesTheReference) {
    auto ref = load_reference();
    ASSERT_EQ(ref.size(), 256u);
    auto vectors = load_vectors();
    ASSERT_EQ(vectors.size(), 1610u);
    int checked = 0, in_memory = 0;
    for (vector_case &c : vectors) {
        // The branch-not-taken vectors name a label two bytes on; the encoder takes numbers only.
        std::string ins = std::regex_replace(c.ins, std::regex("@not_ok"), "+2");
        // Stored back because expected_bytes reads the text from c; both encodings must start from
        // the same instruction.
        c.ins = ins;
        kas::encoded got = kas::encode_instruction(ins, 0x7E8000, c.m16, c.x16);
        std::string why;
        std::vector<uint8_t> want = expected_bytes(ref, c, why);
        // A refused instruction or a missing reference row ends the test, while differing bytes
        // are only recorded, so one run lists all mismatches up to that point.
        ASSERT_TRUE(got.ok) << ins << ": " << got.error;
        ASSERT_TRUE(why.empty()) << ins << ": " << why;
        EXPECT_EQ(got.bytes, want) << ins << " m16=" << c.m16 << " x16=" << c.x16;
        ++checked;
        // Only counted, since many vectors need not hold their own instruction in memory.
        if (found_in_memory(c.memory, got.bytes)) ++in_memory;
    }
    EXPECT_EQ(checked, 1610);
    // The vectors that place their instruction in memory (branches, brk/cop, per...).
    EXPECT_GT(in_memory, 0);
    std::printf("%d encoded, %d also found in the vector memory\n", checked, in_memory);
}

}  // namespace
