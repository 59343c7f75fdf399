// Random input never crashes or hangs the line parser, the assembler, the linker or the
// encoder: it is either accepted or answered with messages.
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "encode.h"
#include "kas_fixture.h"

namespace {

// Fragments that mean something to the parser, mixed with ones meant to upset it: unfinished
// number prefixes, a decimal too large for 64 bits, lone quotes and bytes outside printable ASCII.
const char *const pieces[] = {
    "lda", "sta", "mvn", "bra", "brl", "per", "pei", "pea", "jmp", "jsr", "jml", "section", "db", "dw", "dd",
    "addr", "dq", "reserve", "align", "global", "needs", "zpage", "a8", "x16", "equ", "=", "#", "#<", "#^", "#^(",
    ">", "!", "(", ")", "[", "]", ",", ",x", ",y", ",s", "+", "-", "*", "<", "^", ":", ";", "\"", "'", "'a'", "$",
    "$FF", "$FFFFFF", "%101", "0x", "0b1", "99999999999999999999", "255", "-128", "r0", "_x", "@l", "l1", "__start",
    " ", "\t", "\"DONTMERGE_text.far._f.0\"", "\"adrwz\"", "rodata", "bss", "\\", "\x01", "\xff"};

std::string random_line(std::mt19937 &rng) {
    std::string line;
    int n = std::uniform_int_distribution<int>(0, 8)(rng);
    for (int i = 0; i < n; ++i) {
        // About one part in eight is a raw byte. It may be a newline or a zero, so one call can
        // yield more than one source line.
        if (rng() % 8 == 0) {
            line += static_cast<char>(rng() % 256);
        } else {
            line += pieces[rng() % (sizeof pieces / sizeof *pieces)];
            if (rng() % 2) line += rng() % 2 ? "\t" : " ";
        }
    }
    return line;
}

TEST(Fuzz, RandomLinesGetMessagesNotCrashes) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rng(12345);
    for (int file = 0; file < 400; ++file) {
        // A valid start puts the random lines into a code section with the entry label defined, so
        // a missing entry is not what each file gets reported for.
        std::string text = "\tsection\ttext\n\tglobal\t__start\n__start:\n";
        for (int i = 0; i < 40; ++i) text += random_line(rng) + "\n";
        kas_test::linked l = kas_test::link_sources({{"f.asm", text}});
        if (!l.ok) {
            ASSERT_FALSE(l.messages.empty());
        }
    }
}

// A valid program with small random changes: many of them still link, so placement and field
// checks see odd values too.
const char *const program = R"(	section	text
	global	__start
__start:
	a8
	lda	#<_d+1
	a16
	lda	>_f,x
	sta	(r0),y
	mvn	^_f,#0
	bra	l2
l2:	brl	l2
	per	_f
	jsl	_g
	section	"DONTMERGE_data.far._f.0","adrw"
_f:	dw	1,-1,<_f
	addr	_g
	section	"DONTMERGE_text.far._g.0","acrx"
_g:	lda	r0+2
	rtl
	section	"DONTMERGE_data.near._d.0","adrw"
_d:	db	1,2
	align	1
	section	"DONTMERGE_bss.near._b.0","aurw"
_b:	reserve	3
	section	zpage,"adrwz"
r0:	reserve	4
)";

TEST(Fuzz, MutatedProgramsLinkOrReport) {
    std::mt19937 rng(4242);
    const std::string replacements[] = {"0", "255", "256", "65535", "65536", "$FFFFFF", "-1", "r0", "_f", "_d",
                                        "_b", "__heap_end", "*", "70000", "l2", "#", ",x", "(", ")"};
    int linked_count = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text = program;
        for (int k = 0; k < 3; ++k) {
            // The text must not become empty, as the modulo would divide by zero; three cuts of at
            // most three characters are far too few for that.
            size_t at = rng() % text.size();
            // A length of 0 inserts without removing anything, and the min below keeps a cut near
            // the end inside the text.
            size_t len = rng() % 4;
            text.replace(at, std::min(len, text.size() - at), replacements[rng() % std::size(replacements)]);
        }
        kas_test::linked l = kas_test::link_sources({{"m.asm", text}});
        if (l.ok) ++linked_count;
        else ASSERT_FALSE(l.messages.empty());
    }
    // If no program linked, the placement and field checks would hardly be reached and the rounds
    // would prove little.
    EXPECT_GT(linked_count, 0);
}

TEST(Fuzz, RandomInstructionsForTheEncoder) {
    std::mt19937 rng(777);
    for (int i = 0; i < 20000; ++i) {
        std::string text = random_line(rng);
        // The mask keeps the address within the 24 bits of the address space.
        kas::encoded e = kas::encode_instruction(text, rng() & 0xFFFFFF, rng() % 2, rng() % 2);
        if (e.ok) {
            ASSERT_FALSE(e.bytes.empty()) << text;
            // The longest instruction is an opcode with a three-byte operand.
            ASSERT_LE(e.bytes.size(), 4u) << text;
        } else {
            ASSERT_FALSE(e.error.empty()) << text;
        }
    }
}

TEST(Fuzz, DeepAndLongExpressionsAreRefused) {
    // Without the nesting this is a plain "lda 1", so the depth alone is the reason to refuse it.
    kas::encoded deep = kas::encode_instruction("lda " + std::string(10000, '(') + "1" + std::string(10000, ')'), 0,
                                                true, true);
    EXPECT_FALSE(deep.ok);
    std::string sum = "lda #1";
    for (int i = 0; i < 100000; ++i) sum += "+1";
    EXPECT_FALSE(kas::encode_instruction(sum, 0, true, true).ok);
    // An even number of minus signs leaves the value 1, which fits a byte, so here too the refusal
    // comes from the depth.
    kas_test::linked l = kas_test::link_one("\tdb\t" + std::string(5000, '-') + "1");
    EXPECT_FALSE(l.ok);
}

}  // namespace
