// Randomized runs with fixed seeds: arbitrary instruction-like lines never
// make the pass crash or grow the text, inline assembly comes out verbatim,
// and straight-line code computes the same registers, modes, memory and stack
// after the rewrite as before, with every immediate assembled at the width
// the processor is in.
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include "machine_model.h"
#include "peephole_fixture.h"

namespace {

// Feeds random programs through the peephole pass and checks properties that must hold for all of
// them, rather than exact output. Each round builds its lines, passes them to run_fresh(), which
// clears the state of the previous round, and inspects the text written. Arbitrary lines are
// checked for length and origin, inline blocks for exact text, and straight-line code by running
// input and output on two machine models. split_lines() puts back the newline that getline
// removes, so output lines compare equal to input lines.
std::vector<std::string> split_lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l + "\n");
  return out;
}

// The list must not be empty, since size() - 1 would wrap around.
std::string pick(std::mt19937 &rng, const std::vector<std::string> &from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

// ---- arbitrary lines -------------------------------------------------------------

const std::vector<std::string> any_mnemonics = {
    "lda", "ldx", "ldy", "sta", "stx", "sty", "stz", "txa", "tax", "tay", "tya", "txy", "tyx", "tsc", "tcs",
    "tsx", "pha", "pla", "phx", "plx", "phy", "ply", "php", "plp", "rep", "sep", "a8", "a16", "x8", "x16",
    "and", "cmp", "cpx", "beq", "bne", "bra", "jsl", "jsr", "rtl", "rts", "inx", "dex", "inc", "asl", "bit",
    "xba", "mvn", "clc", "adc", "pei", "pea", "x", "a", "16", "ldaxyz"};
const std::vector<std::string> any_operands = {"",    "#0",  "#1",    "#32", "#16", "r0",   "r1", "1,s",
                                               "_f",  "l3",  "(r0)", "[r0],y", "#<_v", "0,x", "a"};
const std::vector<std::string> odd_lines = {
    "; volatile barrier\n", "l7:\n", "_main:\n", "\n", "   \n", "; 12 \"f.c\"\n", ";am(r0)\n",
    "lda #5\n", "\tglobal\t_main\n", "\tsection\tcode\n", "\ta16 extra words here\n"};

std::string random_line(std::mt19937 &rng) {
  if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) return pick(rng, odd_lines);
  std::string op = pick(rng, any_operands);
  // About one operand in 41 is a thousand characters long, to exercise very long lines.
  if (std::uniform_int_distribution<int>(0, 40)(rng) == 0) op = std::string(1000, 'q');
  return "\t" + pick(rng, any_mnemonics) + (op.empty() ? "" : "\t" + op) + "\n";
}

// Lines the pass may write that need not appear in the input.
bool written_by_the_pass(const std::string &l, const std::set<std::string> &call_operands) {
  static const std::set<std::string> fixed = {"\ttax\n", "\ttxa\n", "\ttay\n", "\ttya\n", "\tlda\t1,s\n",
                                              "\tlda\t#0\n", "\trep\t#32\n", "\ta16\n"};
  if (fixed.count(l)) return true;
  for (const char *jump : {"\tjmp\t", "\tjml\t"}) {
    // The prefix takes 5 characters and the newline 1: "\tjmp\t_f\n" has 8, so the operand is the
    // 2 characters from position 5. It must be the target of some call in the input, as these
    // jumps come from tail calls.
    if (l.rfind(jump, 0) == 0 && call_operands.count(l.substr(5, l.size() - 6))) return true;
  }
  return false;
}

}  // namespace

class RandomText : public Peephole {
 protected:
  // A fresh unit: empty ring, nothing tracked, an empty output file.
  std::string run_fresh(const std::vector<std::string> &texts) {
    // The ring is flushed and the tracking reset before the old file is closed, so nothing from
    // the last round reaches the new one.
    emit_flush(nullptr);
    m65816::peephole_reset();
    std::fclose(out);
    out = std::tmpfile();
    return run_text(texts);
  }
};

TEST_F(RandomText, ArbitraryLinesNeverGrowTheText) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> input;
    std::set<std::string> input_set, call_operands;
    int n = std::uniform_int_distribution<int>(1, 60)(rng);
    for (int i = 0; i < n; ++i) {
      input.push_back(random_line(rng));
      input_set.insert(input.back());
      std::istringstream fields(input.back());
      std::string mn, op;
      fields >> mn >> op;
      if ((mn == "jsr" || mn == "jsl") && !op.empty()) call_operands.insert(op);
    }
    std::vector<std::string> output = split_lines(run_fresh(input));
    ASSERT_LE(output.size(), input.size()) << "round " << round;
    for (const std::string &l : output) {
      // This looks only at where a line comes from, not at its order or how often it occurs.
      EXPECT_TRUE(input_set.count(l) || written_by_the_pass(l, call_operands)) << "round " << round << ": " << l;
    }
  }
}

TEST_F(RandomText, InlineAssemblyComesOutVerbatim) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    // random_line() cannot produce the brackets, so each input holds exactly one inline block,
    // possibly an empty one.
    std::vector<std::string> input, block = {";startinline\n"};
    for (int i = 0, n = std::uniform_int_distribution<int>(0, 12)(rng); i < n; ++i) input.push_back(random_line(rng));
    for (int i = 0, n = std::uniform_int_distribution<int>(0, 12)(rng); i < n; ++i) block.push_back(random_line(rng));
    block.push_back(";endinline\n");
    input.insert(input.end(), block.begin(), block.end());
    for (int i = 0, n = std::uniform_int_distribution<int>(0, 12)(rng); i < n; ++i) input.push_back(random_line(rng));
    std::string block_text;
    for (const std::string &l : block) block_text += l;
    // The block is searched for as one string, so a line added, dropped or moved inside it fails
    // the test.
    EXPECT_NE(run_fresh(input).find(block_text), std::string::npos) << "round " << round;
  }
}

TEST_F(RandomText, StraightLineCodeKeepsItsEffect) {
  std::mt19937 rng(65816);
  int rewritten = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> program = random_straight_line_code(rng, 30);
    std::string before;
    for (const std::string &l : program) before += l;
    std::vector<std::string> after = split_lines(run_fresh(program));
    // Both models start from the same default state, so a difference at the end comes from the
    // rewrite.
    machine_model expected, actual;
    for (const std::string &l : program) ASSERT_TRUE(expected.step(l)) << before;
    // Since == also compares width_mismatch, a clear flag here means the output must have none
    // either.
    ASSERT_FALSE(expected.width_mismatch) << before;
    std::string after_text;
    for (const std::string &l : after) {
      after_text += l;
      // A line the model cannot run, or a pull from an empty stack, also fails the test.
      ASSERT_TRUE(actual.step(l)) << "before:\n" << before << "after:\n" << after_text;
    }
    ASSERT_EQ(expected, actual) << "before:\n" << before << "after:\n" << after_text;
    ASSERT_LE(after.size(), program.size());
    if (after_text != before) ++rewritten;
  }
  // Without this, a pass that changed nothing would satisfy all the checks above. More than half
  // of the 3000 programs must come out different.
  EXPECT_GT(rewritten, 1500);  // the programs do exercise the rules
}
