// Linking: placement by kind and distance, bank boundaries, the bss range, dead-section removal,
// symbol resolution across files, linker symbols, the map and the image file.
#include <gtest/gtest.h>

#include "kas_fixture.h"

namespace {

using kas_test::link_sources;
using kas_test::linked;

// Builds small assembler sources in strings, links them through link_sources, and checks the
// addresses, bytes and messages that come out. A source is typically the entry stub, instructions
// that refer to other symbols, then sect() blocks with their contents appended. The references
// matter because the linker drops sections that nothing reaches. Expected addresses come from
// adding up section sizes, near ones from $4300 and far ones from $010000 unless bss takes that
// space.
std::string sect(const std::string &kind, const std::string &dist, const std::string &name) {
    return "\tsection\t\"DONTMERGE_" + kind + "." + dist + "." + name + ".0\",\"a\"\n" + name + ":\n";
}

const std::string entry = "\tsection\ttext\n\tglobal\t__start\n__start:\n";

TEST(Placement, SectionsGoByKindAndDistance) {
    // Each section besides the entry's is named by an instruction so that it stays in the link.
    // _fd is loaded before _fr, yet _fr must come first in memory, and _g from b.asm before both.
    std::string a = entry + "\tjsl\t_g\n\tlda\t_r\n\tlda\t_d\n\tlda\t_b\n\tlda\t>_fd\n\tlda\t>_fr\n\tlda\tr0\n\trtl\n" +
                    sect("rodata", "near", "_r") + "\tdb\t1,2,3\n" + sect("data", "near", "_d") + "\tdw\t5\n" +
                    sect("bss", "near", "_b") + "\treserve\t10\n" + sect("rodata", "far", "_fr") + "\tdb\t9\n" +
                    sect("data", "far", "_fd") + "\tdb\t8\n" + "\tsection\tzpage,\"adrwz\"\nr0:\treserve\t2\n";
    std::string b = "\tglobal\t_g\n" + sect("text", "far", "_g") + "\trtl\n";
    linked l = link_sources({{"a.asm", a}, {"b.asm", b}});
    ASSERT_TRUE(l.ok) << l.first_message();
    EXPECT_EQ(l.address("r0"), 0x0000);
    EXPECT_EQ(l.address("_r"), 0x4300);
    EXPECT_EQ(l.address("_d"), 0x4303);
    EXPECT_EQ(l.address("_b"), 0x4305);
    EXPECT_EQ(l.address("__bss_start"), 0x4305);
    EXPECT_EQ(l.address("__bss_end"), 0x430F);
    EXPECT_EQ(l.address("__start"), 0x10000);
    // 4 for jsl, 3 for each of three absolute loads, 4 for each of two long loads, 2 for the
    // direct page load and 1 for rtl.
    EXPECT_EQ(l.address("_g"), 0x10000 + 24);  // after the 24 bytes of __start's section
    EXPECT_EQ(l.address("_fr"), 0x10000 + 25);  // text, then rodata, then data
    EXPECT_EQ(l.address("_fd"), 0x10000 + 26);
    EXPECT_EQ(l.address("__heap_start"), 0x10000 + 27);
    EXPECT_EQ(l.address("__heap_end"), 0xFFFFFF);
    EXPECT_EQ(l.address("__stack_init"), 0x41FF);
    EXPECT_EQ(l.address("__DBR_init"), 0);
    EXPECT_EQ(l.bytes(0x4300, 5), (std::vector<uint8_t>{1, 2, 3, 5, 0}));
    EXPECT_EQ(l.bytes(0x10000, 4), (std::vector<uint8_t>{0x22, 24, 0, 1}));
    EXPECT_EQ(l.image.entry, 0x10000u);
}

TEST(Placement, FarSectionsNeverCrossABankHugeOnesMay) {
    // The 4-byte load and the reserve make $FFF0 bytes, leaving $10 in bank 1. A $20-byte section
    // would run to $020010, so the far one moves to $020000 while the huge one starts at $01FFF0.
    std::string text = entry + "\tlda\t>_f\n\treserve\t$FFF0-4\n";
    linked far = link_sources({{"a.asm", text + sect("rodata", "far", "_f") + "\treserve\t$20\n"}});
    ASSERT_TRUE(far.ok) << far.first_message();
    EXPECT_EQ(far.address("_f"), 0x20000);
    linked huge = link_sources({{"a.asm", entry + "\tlda\t>_h\n\treserve\t$FFF0-4\n" + sect("rodata", "huge", "_h") + "\treserve\t$20\n"}});
    ASSERT_TRUE(huge.ok) << huge.first_message();
    EXPECT_EQ(huge.address("_h"), 0x1FFF0);
}

TEST(Placement, AlignedSectionsStartAligned) {
    linked l = link_sources({{"a.asm", entry + "\tlda\t_a\n\tlda\t_b\n" + sect("data", "near", "_a") + "\tdb\t1\n" +
                                           "\tsection\t\"DONTMERGE_data.near._b.0\",\"adrw\"\n\talign\t2\n_b:\tdb\t2\n"}});
    ASSERT_TRUE(l.ok) << l.first_message();
    EXPECT_EQ(l.address("_a"), 0x4300);
    // _a ends at $4301, and the expected start is the next multiple of 4, not the even address
    // $4302: align takes a power of two.
    EXPECT_EQ(l.address("_b"), 0x4304);
}

TEST(Placement, BssThatDoesNotFitInBankZeroStaysContiguous) {
    // From $4300 the near bss alone would end at $C300 and fit, but the $9000 far bytes after it
    // would not. To keep one unbroken range, the near part moves up to end at $10000, where the
    // far part begins.
    linked l = link_sources({{"a.asm", entry + "\tlda\t_nb\n\tlda\t>_fb\n\trtl\n" + sect("bss", "near", "_nb") +
                                           "\treserve\t$8000\n" + sect("bss", "far", "_fb") + "\treserve\t$9000\n"}});
    ASSERT_TRUE(l.ok) << l.first_message();
    EXPECT_EQ(l.address("_nb"), 0x8000);  // near bss ends at the top of bank 0
    EXPECT_EQ(l.address("__bss_start"), 0x8000);
    EXPECT_EQ(l.address("_fb"), 0x10000);
    EXPECT_EQ(l.address("__bss_end"), 0x19000);
    EXPECT_EQ(l.address("__start"), 0x19000);  // far sections follow the bss range
}

struct overflow_case {
    std::string source;
    std::string message;
};

class Overflow : public ::testing::TestWithParam<overflow_case> {};

TEST_P(Overflow, IsAnErrorAtTheSectionLine) {
    linked l = link_sources({{"a.asm", GetParam().source}});
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.first_message(), GetParam().message);
}

// Size errors carry the line of the section directive, target errors that of the instruction. Near
// data of $C000 bytes from $4300 would end at $10300, past bank 0. In the jsr case the first
// section takes 3 + $FFF0 = $FFF3 bytes, so a $10-byte _g would end at $020003; it moves to bank
// 2, which a 16-bit jump cannot reach. With no __start defined there is no place to report, hence
// the "kas:" prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, Overflow,
    ::testing::Values(
        overflow_case{entry + "\treserve\t$10001\n", "a.asm:1: section 'text' (65537 bytes) is larger than a bank"},
        overflow_case{entry + "\tlda\t_d\n" + sect("data", "near", "_d") + "\treserve\t$C000\n",
                      "a.asm:5: section 'DONTMERGE_data.near._d.0' (49152 bytes) overflows bank 0 (the near area)"},
        overflow_case{entry + "\tlda\tr0\n\tsection\tzpage\nr0:\treserve\t257\n",
                      "a.asm:5: section 'zpage' (257 bytes) does not fit in the direct page ($00-$FF)"},
        overflow_case{entry + "\tlda\t_b\n" + sect("bss", "near", "_b") + "\treserve\t$C000\n",
                      "a.asm:5: section 'DONTMERGE_bss.near._b.0' (49152 bytes) overflows bank 0 (the near area)"},
        overflow_case{entry + "\tjsr\t_g\n\treserve\t$FFF0\n" + sect("text", "far", "_g") + "\treserve\t$10\n",
                      "a.asm:4: jump target in another bank"},
        overflow_case{entry + "\tbra\t_g\n\treserve\t$FFF0\n" + sect("text", "far", "_g") + "\treserve\t$10\n",
                      "a.asm:4: branch target in another bank"},
        overflow_case{"\tsection\ttext\n\tnop\n", "kas: entry symbol '__start' is not defined"}));

TEST(DeadSections, OnlyWhatTheEntryReachesIsKept) {
    // _c is reached only through _b, so references are followed from section to section. The needs
    // line stands in the section of _dead2, yet _kept stays: needs counts even when the code
    // around it is dropped.
    std::string a = entry + "\tjsl\t_b\n\trtl\n" + sect("text", "far", "_b") + "\tlda\t#<_c\n\trtl\n" +
                    sect("rodata", "near", "_c") + "\tdb\t$CC\n" + sect("text", "far", "_dead") +
                    "\tjsl\t_dead2\n\tjsl\tnowhere\n\trtl\n" + sect("text", "far", "_dead2") + "\trtl\n" +
                    "\tneeds\t_kept\n" + sect("data", "near", "_kept") + "\tdb\t$EE\n";
    linked l = link_sources({{"a.asm", a}});
    ASSERT_TRUE(l.ok) << l.first_message();  // `nowhere` is only used by dead code
    EXPECT_GE(l.address("_b"), 0);
    EXPECT_EQ(l.address("_c"), 0x4300);
    EXPECT_EQ(l.address("_kept"), 0x4301);
    EXPECT_EQ(l.address("_dead"), -1);
    EXPECT_EQ(l.address("_dead2"), -1);
    size_t total = 0;
    for (const kas::segment &s : l.image.segments) total += s.bytes.size();
    EXPECT_EQ(total, 2u + 5u + 4u);  // rodata and data; __start (5) and _b (4)
}

TEST(Symbols, FilesShareGlobalsAndKeepTheirOwnLabels) {
    // Both files define l1 and _v, but only a.asm makes _v global. Each reference must go to its
    // own file's label, so b.asm's private _v wins over the global one.
    std::string a = entry + "\tjsl\t_f\nl1:\tlda\t#<_v\n\tbra\tl1\n\tglobal\t_v\n" + sect("data", "near", "_v") + "\tdb\t1\n";
    std::string b = "\tglobal\t_f\n" + sect("text", "far", "_f") + "l1:\tlda\t#<_v\n\tbra\tl1\n" +
                    sect("data", "near", "_v") + "\tdb\t2\n";  // b's own _v
    linked l = link_sources({{"a.asm", a}, {"b.asm", b}});
    ASSERT_TRUE(l.ok) << l.first_message();
    uint32_t f = static_cast<uint32_t>(l.address("_f"));
    EXPECT_EQ(l.bytes(0x10004, 3), (std::vector<uint8_t>{0xA9, 0x00, 0x43}));  // a's _v
    EXPECT_EQ(l.bytes(f, 3), (std::vector<uint8_t>{0xA9, 0x01, 0x43}));        // b's _v
}

TEST(Symbols, DuplicateGlobalsAndPrivateLabelsAreErrors) {
    std::string a = entry + "\tjsl\t_f\n\tglobal\t_f\n_f:\trtl\n";
    linked dup = link_sources({{"a.asm", a}, {"b.asm", "\tsection\ttext\n\tglobal\t_f\n_f:\trtl\n"}});
    EXPECT_EQ(dup.first_message(), "b.asm:3: duplicate symbol '_f' (first defined at a.asm:6)");
    linked priv = link_sources({{"a.asm", entry + "\tjsl\thidden\n"}, {"b.asm", "\tsection\ttext\nhidden:\trtl\n"}});
    EXPECT_EQ(priv.first_message(), "a.asm:4: undefined symbol 'hidden'");
    linked needs = link_sources({{"a.asm", entry + "\tneeds\tmissing\n"}});
    EXPECT_EQ(needs.first_message(), "a.asm:4: undefined symbol 'missing'");
}

TEST(Symbols, EntryCanBeChosen) {
    // main serves as the entry without a global directive. The nop before it puts it one byte past
    // $010000.
    linked l = link_sources({{"a.asm", "\tsection\ttext\n\tnop\nmain:\trtl\n"}}, "main");
    ASSERT_TRUE(l.ok) << l.first_message();
    EXPECT_EQ(l.image.entry, 0x10001u);
}

TEST(Output, MapListsSectionStartsGlobalsAndLinkerSymbols) {
    // inner is neither global nor at a section start, so the map leaves it out; l4 is listed for
    // its position, _f2 for being global. The entry section takes 4 + 4 + 1 = 9 bytes, which puts
    // _f at $010009.
    std::string a = entry + "\tjsl\t_f\n\tjsl\tl4\ninner:\trtl\n\tglobal\t_f\n" + sect("text", "far", "_f") +
                    "\tnop\n\tglobal\t_f2\n_f2:\trtl\n" + "\tsection\t\"DONTMERGE_text.far.l.4\",\"acrx\"\nl4:\n\tjml\t_f2\n";
    linked l = link_sources({{"a.asm", a}});
    ASSERT_TRUE(l.ok) << l.first_message();
    EXPECT_EQ(kas::map_file(l.image),
              "000000 __DBR_init (linker)\n"
              "0041FF __stack_init (linker)\n"
              "004300 __bss_start (linker)\n"
              "004300 __bss_end (linker)\n"
              "010000 __start text\n"
              "010009 _f DONTMERGE_text.far._f.0\n"
              "01000A _f2 DONTMERGE_text.far._f.0\n"
              "01000B l4 DONTMERGE_text.far.l.4\n"
              "01000F __heap_start (linker)\n"
              "FFFFFF __heap_end (linker)\n");
}

TEST(Output, ImageFileHasHeaderAndSegments) {
    linked l = link_sources({{"a.asm", entry + "\tlda\t_d\n\trtl\n" + sect("data", "near", "_d") + "\tdb\t$5A\n"}});
    ASSERT_TRUE(l.ok) << l.first_message();
    std::vector<uint8_t> img = kas::image_file(l.image);
    // Magic, version 1, entry $010000 and segment count 2, each number in four bytes, low byte
    // first. Each segment then has its address, length and bytes, here in rising address order.
    std::vector<uint8_t> want = {'K', 'I', 'M', 'G', 1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0,
                                 0x00, 0x43, 0, 0, 1, 0, 0, 0, 0x5A,
                                 0x00, 0x00, 1, 0, 4, 0, 0, 0, 0xAD, 0x00, 0x43, 0x6B};
    EXPECT_EQ(img, want);
}

}  // namespace
