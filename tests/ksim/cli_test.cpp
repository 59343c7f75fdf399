// The ksim command line: host services, exit statuses, faults, limits, options and errors.
// Each case is a small program assembled into an image and run by the ksim binary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "program.h"

namespace {

using namespace ksim_test;

// Bank 1, offset 0. The expected texts spell this address out, as $010000 in the faults and
// 01:0000 in the trace, and so do the map files below, so changing it means changing them too.
constexpr uint32_t entry = 0x010000;

// The exit status with everything the run wrote; status is -1 when the command did not exit
// normally.
struct outcome {
    int status;
    std::string out, err;
};

// Runs the binary through the shell, which splits `arguments` at spaces: "one two" reaches ksim as
// two arguments. Standard input is a file even when `input` is empty, so a program that reads
// meets end of input instead of waiting for a terminal. Each run overwrites the three files in
// `dir`, so one directory can serve several runs in turn.
outcome run_ksim(const std::string &dir, const std::string &arguments, const std::string &input = "") {
    write_text(dir + "/stdin", input);
    std::string command = std::string(KSIM_BINARY) + " " + arguments + " <" + dir + "/stdin >" + dir +
                          "/stdout 2>" + dir + "/stderr";
    // std::system returns a wait status, not an exit code, so it has to be unpacked before it is
    // compared.
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_text(dir + "/stdout"), read_text(dir + "/stderr")};
}

// The name is fixed, so a second call in the same directory replaces the first image. The lines
// are encoded from the address where the segment is loaded, which is also the entry.
std::string make_image(const std::string &dir, const std::vector<std::string> &lines) {
    std::string path = dir + "/t.img";
    write_file(path, image_file(entry, {{entry, assemble_lines(lines, entry)}}));
    return path;
}

struct program_case {
    const char *name;
    std::vector<std::string> code;
    const char *options;   // before the image
    const char *args;      // after the image
    const char *input;
    const char *out;       // exact standard output; "@IMG@" stands for the image path
    const char *err;       // must occur in standard error ("" for none expected)
    int status;
};

// Programs start in emulation mode with 8-bit A, hence clc, xce and rep where 16-bit registers are
// needed. Branch operands count bytes from the next instruction: in the stdin loop bcs +4 skips a
// two-byte wdm and a two-byte bra, and bra -8 returns to the first line. The arguments loop prints
// $7c, the '|', for each zero byte that ends a string. Of the counters, nop, nop and wdm give 2 +
// 2 + 2 = 6 cycles. With the multiply unit 7 * 6 = 42 is read at $4216; without it that address
// still holds 0.
const program_case program_cases[] = {
    {"write to stdout, exit status",
     {"lda #$48", "wdm $01", "lda #$69", "wdm $01", "lda #$0a", "wdm $01", "lda #$03", "wdm $04"},
     "", "", "", "Hi\n", "", 3},
    {"write to stderr", {"lda #$45", "wdm $02", "lda #$00", "wdm $04"}, "", "", "", "", "E", 0},
    {"read stdin until end of input",
     {"wdm $03", "bcs +4", "wdm $01", "bra -8", "lda #$00", "wdm $04"}, "", "", "abc\n", "abc\n", "", 0},
    {"exit status is the low byte of 16-bit A",
     {"clc", "xce", "rep #$20", "lda #$1234", "wdm $04"}, "", "", "", "", "", 0x34},
    {"arguments: argc and the strings",
     {"clc", "xce", "rep #$10", "wdm $05", "stx $10", "ldx #$2000", "ldy #$0000", "wdm $06",
      "ldy #$0000", "lda $2000,y", "bne +2", "lda #$7c", "wdm $01", "iny", "cpy $10", "bne -14",
      "lda #$00", "wdm $04"},
     "", "a bc", "", "@IMG@|a|bc|", "", 0},
    {"argc", {"wdm $05", "wdm $04"}, "", "one two", "", "", "", 3},
    {"cycle counter includes the wdm", {"nop", "nop", "wdm $07", "wdm $04"}, "", "", "", "", "", 6},
    {"instruction counter", {"nop", "wdm $08", "wdm $04"}, "", "", "", "", "", 2},
    {"cycle and instruction counts", {"lda #$00", "wdm $04"}, "--cycles", "", "", "",
     "ksim: 4 cycles, 2 instructions", 0},
    {"unknown wdm service", {"wdm $77"}, "", "", "", "", "ksim: fault: unknown wdm service $77 at $010000", 125},
    {"stp", {"nop", "stp"}, "", "", "", "", "ksim: fault: stp executed at $010001", 125},
    {"brk", {"brk #$00"}, "", "", "", "", "ksim: fault: brk executed at $010000", 125},
    {"cop", {"cop #$00"}, "", "", "", "", "ksim: fault: cop executed at $010000", 125},
    {"wai", {"wai"}, "", "", "", "", "ksim: fault: wai executed", 125},
    {"fault shows the registers", {"lda #$5a", "stp"}, "", "", "", "", "A=$005A", 125},
    {"cycle limit", {"bra -2"}, "--max-cycles 1000", "", "", "", "ksim: fault: cycle limit of 1000 reached", 124},
    {"trace", {"lda #$48", "lda #$00", "wdm $04"}, "--trace", "", "", "", "01:0000  A9 48", 0},
    {"multiply unit mapped",
     {"lda #$07", "sta $4202", "lda #$06", "sta $4203", "nop", "nop", "lda $4216", "wdm $04"},
     "--snes-math", "", "", "", "", 42},
    {"multiply unit not mapped: plain memory",
     {"lda #$07", "sta $4202", "lda #$06", "sta $4203", "nop", "nop", "lda $4216", "wdm $04"},
     "", "", "", "", "", 0},
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failure would print
// the raw bytes of the structure.
void PrintTo(const program_case &c, std::ostream *os) { *os << c.name; }

// GoogleTest accepts only letters, digits and underscores here, so "write to stderr" becomes
// write_to_stderr. Names must stay distinct after this replacement, or the suite cannot register
// them.
std::string case_name(const testing::TestParamInfo<program_case> &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

class Program : public testing::TestWithParam<program_case> {};

TEST_P(Program, RunsAsExpected) {
    const program_case &c = GetParam();
    std::string dir = temp_dir();
    std::string img = make_image(dir, c.code);
    outcome got = run_ksim(dir, std::string(c.options) + " " + img + " " + c.args, c.input);
    std::string out = c.out;
    // The image path is known only once the directory exists, so it is filled in here; only the
    // first mark is replaced.
    if (size_t at = out.find("@IMG@"); at != std::string::npos) out.replace(at, 5, img);
    EXPECT_EQ(got.status, c.status) << c.name << "\n" << got.err;
    EXPECT_EQ(got.out, out) << c.name;
    // A substring is enough because a fault report holds more than its first line, such as the
    // registers.
    EXPECT_NE(got.err.find(c.err), std::string::npos) << c.name << ": stderr was\n" << got.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, Program, testing::ValuesIn(program_cases), case_name);

TEST(CommandLine, BadImagesAreReportedWithTheFileName) {
    std::string dir = temp_dir();
    write_file(dir + "/magic.img", {'N', 'O', 'P', 'E', 1, 0, 0, 0});
    // Two nops form the only segment; dropping the last byte of the file leaves that segment
    // short.
    std::vector<uint8_t> cut = image_file(entry, {{entry, {0xEA, 0xEA}}});
    cut.pop_back();
    write_file(dir + "/cut.img", cut);
    const std::pair<std::string, std::string> cases[] = {
        {dir + "/magic.img", dir + "/magic.img: not an image file (bad magic)\n"},
        {dir + "/cut.img", dir + "/cut.img: truncated image: segment 0 is cut short\n"},
        {dir + "/none.img", dir + "/none.img: cannot open file\n"},
    };
    for (const auto &[path, message] : cases) {
        outcome got = run_ksim(dir, path);
        EXPECT_EQ(got.status, 1) << path;
        EXPECT_EQ(got.err, message);
    }
}

// Usage errors exit with 2, whereas an unreadable image exits with 1. The test creates no t.img,
// so the complaint about the option has to come before any about the file.
TEST(CommandLine, UsageErrors) {
    std::string dir = temp_dir();
    const std::pair<std::string, std::string> cases[] = {
        {"", "ksim: no image given"},
        {"--bogus t.img", "ksim: unknown option --bogus"},
        {"--max-cycles abc t.img", "ksim: bad cycle count 'abc'"},
        {"--max-cycles", "ksim: option --max-cycles needs an argument"},
        {"--cpu-test", "ksim: --cpu-test needs at least one file"},
    };
    for (const auto &[args, message] : cases) {
        outcome got = run_ksim(dir, args);
        EXPECT_EQ(got.status, 2) << args;
        // rfind at position 0 tests for a prefix, so further text may follow the message.
        EXPECT_EQ(got.err.rfind(message, 0), 0u) << args << ": " << got.err;
    }
}

// First number of the profile line naming the function.
long profile_cycles(const std::string &report, const std::string &function) {
    // A line matches when it ends in the name and has something before it. A symbol that is the
    // tail of another, as _f is of my_f, would match both, and the first line wins.
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > function.size() && line.compare(line.size() - function.size(), function.size(), function) == 0)
            return std::stol(line);
    // No cycle count is negative, so a missing function fails the comparison.
    return -1;
}

TEST(CommandLine, ProfileChargesCyclesToTextSymbols) {
    std::string dir = temp_dir();
    // _main: jsr _f; lda #0; wdm $04.  _f: nop; nop; rts.
    std::string img = make_image(dir, {"jsr $0007", "lda #$00", "wdm $04", "nop", "nop", "rts"});
    // jsr, lda and wdm take 3 + 2 + 2 bytes, which puts _f at offset 7. The long section name must
    // still count as text, while rodata must not.
    write_text(dir + "/t.map", "004300 table rodata\n010000 _main text\n010007 _f DONTMERGE_text.far._f._f\n");
    outcome got = run_ksim(dir, "--profile --map " + dir + "/t.map " + img);
    EXPECT_EQ(got.status, 0) << got.err;
    // Two nops at 2 cycles each and rts at 6.
    EXPECT_EQ(profile_cycles(got.err, "_f"), 10);
    // The jsr itself is charged to the caller.
    EXPECT_EQ(profile_cycles(got.err, "_main"), 6 + 2 + 2);
    EXPECT_EQ(got.err.find("table"), std::string::npos) << "not a text symbol";

    write_text(img + ".map", "010000 _main text\n");  // found next to the image
    got = run_ksim(dir, "--profile " + img);
    // With _f gone from the map its 10 cycles fall to the nearest symbol below, _main: 10 + 10 =
    // 20.
    EXPECT_EQ(profile_cycles(got.err, "_main"), 20);

    // The address has five digits where six are required.
    write_text(dir + "/bad.map", "01000 _main text\n");
    got = run_ksim(dir, "--profile --map " + dir + "/bad.map " + img);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, dir + "/bad.map:1: expected 'AAAAAA name section'\n");
}

TEST(CommandLine, CpuTestReportsPassesAndMismatches) {
    std::string dir = temp_dir();
    // nop in native mode: 2 cycles; the second case expects a wrong A and one cycle too many.
    const std::string state = R"("s":496,"p":48,"a":4660,"x":1,"y":2,"dbr":0,"d":0,"pbr":1,"e":0)";
    std::string wrong_a = state;
    wrong_a.replace(wrong_a.find("4660"), 4, "4661");
    write_text(dir + "/v.json",
               std::string("{\"name\":\"ea good\",\"initial\":{\"pc\":0,") + state +
                   ",\"ram\":[[65536,234]]},\"final\":{\"pc\":1," + state +
                   ",\"ram\":[[65536,234]]},\"cycles\":[[65536,234,\"r\"],[65537,null,\"r\"]]},\n" +
                   "{\"name\":\"ea bad\",\"initial\":{\"pc\":0," + state +
                   ",\"ram\":[[65536,234]]},\"final\":{\"pc\":1," + wrong_a + ",\"ram\":[[65536,234]]},\"cycles\":[[1,1,\"r\"],[2,2,\"r\"],[3,3,\"r\"]]},\n");
    outcome got = run_ksim(dir, "--cpu-test " + dir + "/v.json");
    // One failed case is enough for status 1, even though the other passed.
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out.rfind("1 passed, 1 failed\n", 0), 0u) << got.out;
    EXPECT_NE(got.out.find("ea bad: a is $1234, expected $1235, 2 cycles, expected 3"), std::string::npos)
        << got.out;

    write_text(dir + "/broken.json", "[{\"name\": }]");
    got = run_ksim(dir, "--cpu-test " + dir + "/broken.json");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, dir + "/broken.json: line 1: unexpected character\n");
}

}  // namespace

// Writes to /dev/full fail as if the disk were full. The command is built here because run_ksim
// sends standard output to a file. The program asks for status 0, and the lost output turns that
// into 1.
TEST(CommandLine, LostStandardOutputFailsTheRun) {
    std::string dir = temp_dir();
    std::string img = make_image(dir, {"lda #$48", "wdm $01", "lda #$00", "wdm $04"});
    std::string command = std::string(KSIM_BINARY) + " " + img + " >/dev/full 2>" + dir + "/stderr";
    int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(read_text(dir + "/stderr"), "ksim: cannot write the standard output\n");
    // The program's own failure status stays.
    img = make_image(dir, {"lda #$48", "wdm $01", "lda #$07", "wdm $04"});
    raw = std::system((std::string(KSIM_BINARY) + " " + img + " >/dev/full 2>/dev/null").c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 7);
}
