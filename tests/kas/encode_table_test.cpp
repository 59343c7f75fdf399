// Each of the 256 opcodes is reachable from its written form: the operand text that names its
// addressing mode makes the encoder choose exactly that opcode and operand bytes.
#include <gtest/gtest.h>

#include <map>

#include "encode.h"
#include "opcodes.h"

namespace {

// Pairs the operand text that selects an addressing mode with the operand bytes it must leave in
// the code. The main test joins this text to each mnemonic of the opcode table, while the other
// tests fix the immediate widths and the branch targets by hand.
struct written {
    const char *operand;
    std::vector<uint8_t> bytes;  // after the opcode, with 16-bit immediates
};

const std::map<kas::mode, written> &forms() {
    using kas::mode;
    // The number of hex digits picks the size: $12 is direct page, $1234 absolute and $123456
    // long, with the bytes stored low byte first. The same text may serve two modes, as ($12) does
    // for dp_ind and pei, since the mnemonic tells them apart. A signed number is a displacement,
    // and block moves swap their two operands.
    static const std::map<mode, written> table = {
        {mode::implied, {"", {}}}, {mode::accumulator, {"a", {}}}, {mode::imm_m, {"#$1234", {0x34, 0x12}}},
        {mode::imm_x, {"#$1234", {0x34, 0x12}}}, {mode::imm8, {"#$12", {0x12}}}, {mode::sig8, {"#$12", {0x12}}},
        {mode::imm16, {"#$1234", {0x34, 0x12}}}, {mode::dp, {"$12", {0x12}}}, {mode::dp_x, {"$12,x", {0x12}}},
        {mode::dp_y, {"$12,Y", {0x12}}}, {mode::dp_ind, {"($12)", {0x12}}}, {mode::dp_ind_x, {"($12,x)", {0x12}}},
        {mode::dp_ind_y, {"($12),y", {0x12}}}, {mode::dp_indl, {"[$12]", {0x12}}},
        {mode::dp_indl_y, {"[$12],y", {0x12}}}, {mode::pei, {"($12)", {0x12}}}, {mode::abs, {"$1234", {0x34, 0x12}}},
        {mode::abs_x, {"$1234,x", {0x34, 0x12}}}, {mode::abs_y, {"$1234,y", {0x34, 0x12}}},
        {mode::abs_ind, {"($1234)", {0x34, 0x12}}}, {mode::abs_ind_x, {"($1234,X)", {0x34, 0x12}}},
        {mode::abs_indl, {"[$1234]", {0x34, 0x12}}}, {mode::long_, {"$123456", {0x56, 0x34, 0x12}}},
        {mode::long_x, {"$123456,x", {0x56, 0x34, 0x12}}}, {mode::sr, {"$12,s", {0x12}}},
        {mode::sr_ind_y, {"($12,s),y", {0x12}}}, {mode::rel8, {"+$12", {0x12}}},
        {mode::rel16, {"-2", {0xFE, 0xFF}}}, {mode::block, {"$12,$34", {0x34, 0x12}}},
    };
    return table;
}

TEST(EncodeTable, EveryOpcodeFromItsWrittenForm) {
    for (const kas::opcode_info &info : kas::opcode_table()) {
        // A mode without an entry makes at() throw, which fails the test, so a new mode needs a
        // written form here too.
        const written &w = forms().at(info.m);
        std::string text = std::string(info.mnemonic) + " " + w.operand;
        // Both widths are 16 bits, as the two-byte immediates in the table require.
        kas::encoded e = kas::encode_instruction(text, 0x028000, true, true);
        ASSERT_TRUE(e.ok) << text << ": " << e.error;
        std::vector<uint8_t> want = {info.opcode};
        want.insert(want.end(), w.bytes.begin(), w.bytes.end());
        EXPECT_EQ(e.bytes, want) << text;
    }
}

TEST(EncodeTable, WidthFlagsSizeImmediates) {
    // The first flag is the accumulator width and the second the index width, true meaning 16
    // bits. With the pair false, true the lda operand takes one byte and the ldx operand two.
    EXPECT_EQ(kas::encode_instruction("lda #$12", 0, false, true).bytes, (std::vector<uint8_t>{0xA9, 0x12}));
    EXPECT_EQ(kas::encode_instruction("ldx #$12", 0, false, true).bytes, (std::vector<uint8_t>{0xA2, 0x12, 0x00}));
    EXPECT_EQ(kas::encode_instruction("ldy #$12", 0, true, false).bytes, (std::vector<uint8_t>{0xA0, 0x12}));
    // The operand of rep is one byte whatever the flags say.
    EXPECT_EQ(kas::encode_instruction("rep #$30", 0, true, true).bytes, (std::vector<uint8_t>{0xC2, 0x30}));
    EXPECT_FALSE(kas::encode_instruction("lda #$1234", 0, false, false).ok);
}

TEST(EncodeTable, BranchTargetsAreAddressesInTheBankOfPc) {
    // The displacement counts from the end of the two-byte instruction: $8010 - $8002 = $0E.
    EXPECT_EQ(kas::encode_instruction("bra $8010", 0x128000, true, true).bytes, (std::vector<uint8_t>{0x80, 0x0E}));
    EXPECT_EQ(kas::encode_instruction("brl $8000", 0x128000, true, true).bytes,
              (std::vector<uint8_t>{0x82, 0xFD, 0xFF}));
    // 16-bit displacements wrap inside the bank: every address of it is reachable.
    EXPECT_EQ(kas::encode_instruction("brl $0000", 0x12FFF0, true, true).bytes,
              (std::vector<uint8_t>{0x82, 0x0D, 0x00}));
    // $8082 - $8002 is 128, one more than a signed byte can hold.
    EXPECT_EQ(kas::encode_instruction("bne $8082", 0x128000, true, true).error, "branch out of range (128 bytes)");
    EXPECT_EQ(kas::encode_instruction("bra $138000", 0x128000, true, true).error, "branch target in another bank");
    // A symbol has no value here, because the encoder is given only the text, an address and the
    // widths.
    EXPECT_EQ(kas::encode_instruction("bcc @not_ok", 0, true, true).error, "symbol '@not_ok' needs the assembler");
}

}  // namespace
