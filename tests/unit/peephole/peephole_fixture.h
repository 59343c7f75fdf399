// Lines go through the real output ring into a temporary file, so the
// peephole pass sees them exactly as the code generator's text.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "machines/65816/machine.h"
#include "machines/65816/peephole.h"
#include "main/settings.h"
#include "supp/output.h"

using lines = std::vector<std::string>;

// Test tables write lines compactly: "lda #5" stands for "\tlda\t#5\n";
// comments (";...") and labels ("l5:") stand for themselves.
inline std::string asm_line_text(const std::string &line) {
  if (line.empty() || line[0] == ';' || line.back() == ':') return line + "\n";
  size_t space = line.find(' ');
  if (space == std::string::npos) return "\t" + line + "\n";
  return "\t" + line.substr(0, space) + "\t" + line.substr(space + 1) + "\n";
}

inline std::string asm_text(const lines &ls) {
  std::string s;
  for (const std::string &l : ls) s += asm_line_text(l);
  return s;
}

class Peephole : public ::testing::Test {
 protected:
  void SetUp() override {
    m65816::tgt.no_peephole = false;
    no_inline_peephole = false;
    wpo_mode = false;
    m65816::peephole_reset();
    init_output_ring();
    out = std::tmpfile();
    ASSERT_NE(out, nullptr);
  }
  void TearDown() override {
    emit_flush(nullptr);
    std::fclose(out);
    m65816::tgt.no_peephole = false;
    no_inline_peephole = false;
    m65816::peephole_reset();
  }

  // Emits every line (already in assembly form) and returns what reached the file.
  std::string run_text(const std::vector<std::string> &texts) {
    for (const std::string &t : texts) emit(out, "%s", t.c_str());
    return written();
  }
  std::string run(const lines &ls) {
    std::vector<std::string> texts;
    for (const std::string &l : ls) texts.push_back(asm_line_text(l));
    return run_text(texts);
  }

  std::string written() {
    emit_flush(out);
    std::fflush(out);
    std::string s;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) s += static_cast<char>(c);
    std::fseek(out, 0, SEEK_END);
    return s;
  }

  FILE *out = nullptr;
};

// A table row: the input lines and what the file must hold afterwards.
struct rewrite_case {
  const char *name;
  lines input;
  lines expected;
};

inline std::ostream &operator<<(std::ostream &os, const rewrite_case &c) { return os << c.name; }
