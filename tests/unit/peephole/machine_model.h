// A small model of the 65816 for straight-line code: A, X and Y with their
// 8- and 16-bit modes, eight bytes of zero page (r0 to r3), and the stack.
// It also follows the assembler's width directives and notes when an
// immediate would be assembled at a width the processor is not in.
#pragma once
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Interprets assembly lines one at a time, so that two programs can be compared by the state they
// leave behind. step() splits a line, handles directives, checks the width of an immediate and
// then changes registers, memory or stack through the private helpers. Lines must run in program
// order, because each width switch changes what later lines do. The random generator below uses
// the same model to reject lines that could not run.
struct machine_model {
  // c keeps all 16 bits of the accumulator even in 8-bit mode, where the high byte is hidden but
  // not lost. The three start values differ, so a mixed-up transfer shows.
  uint16_t c = 0x1111, x = 0x2222, y = 0x3333;
  bool m8 = false, x8 = false;          // processor modes (sep/rep)
  bool asm_m8 = false, asm_x8 = false;  // assembler directives (a8/a16, x8/x16)
  bool width_mismatch = false;
  uint8_t mem[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> stack;  // back() is the byte at 1,s

  // The assembler widths are left out: they matter only when an immediate is assembled, and
  // width_mismatch records that.
  bool operator==(const machine_model &o) const {
    return c == o.c && x == o.x && y == o.y && m8 == o.m8 && x8 == o.x8 &&
           std::equal(mem, mem + 8, o.mem) && stack == o.stack && width_mismatch == o.width_mismatch;
  }

  uint16_t index_mask() const { return x8 ? 0xff : 0xffff; }

  // Runs one line; false when it is not a modelled form or would pull from
  // an empty stack.
  bool step(const std::string &line) {
    std::istringstream fields(line);
    std::string mn, op;
    fields >> mn >> op;
    // Blank lines and comments count as run and change nothing.
    if (mn.empty() || mn[0] == ';') return true;
    if (directive(mn)) return true;
    check_immediate_width(mn, op);
    bool wide_a = !m8, wide_i = !x8;
    if (mn == "lda" || mn == "ldx" || mn == "ldy") {
      bool wide = mn == "lda" ? wide_a : wide_i;
      if (!readable(op, wide)) return false;
      uint16_t v = read(op, wide);
      if (mn == "lda") set_a(v);
      else (mn == "ldx" ? x : y) = v & index_mask();
      return true;
    }
    // stz follows the accumulator's width, as sta does, and not that of the index registers.
    if (mn == "sta" || mn == "stz") return write(op, mn == "sta" ? c : 0, wide_a);
    if (mn == "stx" || mn == "sty") return write(op, mn == "stx" ? x : y, wide_i);
    // A transfer takes the width of its destination. With A at 8 bits and X at 16, tax copies all
    // of c including the hidden high byte, while txa replaces only the low byte of c. txy and tyx
    // need no mask, since X and Y share one width.
    if (mn == "tax" || mn == "tay") (mn == "tax" ? x : y) = c & index_mask();
    else if (mn == "txa" || mn == "tya") set_a(mn == "txa" ? x : y);
    else if (mn == "txy") y = x;
    else if (mn == "tyx") x = y;
    else if (mn == "pha") push(c, wide_a);
    else if (mn == "phx" || mn == "phy") push(mn == "phx" ? x : y, wide_i);
    else if (mn == "pla") return pull_into_a(wide_a);
    else if (mn == "plx" || mn == "ply") return pull_into_index(mn == "plx" ? x : y, wide_i);
    else if (mn == "inx" || mn == "dex") x = (x + (mn == "inx" ? 1 : -1)) & index_mask();
    else if (mn == "iny" || mn == "dey") y = (y + (mn == "iny" ? 1 : -1)) & index_mask();
    else if (mn == "ina" || (mn == "inc" && op.empty())) set_a(c + 1);
    else if (mn == "dea" || (mn == "dec" && op.empty())) set_a(c - 1);
    else if (mn == "inc") return write(op, read(op, wide_a) + 1, wide_a);
    else if (mn == "adc") set_a(c + read(op, wide_a));  // the programs never depend on carry
    else if (mn == "and") set_a(c & read(op, wide_a));
    else if (mn == "eor") set_a(c ^ read(op, wide_a));
    else if (mn == "sep" || mn == "rep") mode_switch(mn == "sep", op);
    else if (mn != "clc" && mn != "cmp" && mn != "cpx") return false;
    // clc, cmp and cpx also end here: they affect only flags, which the model does not keep.
    return true;
  }

 private:
  bool directive(const std::string &mn) {
    if (mn == "a8" || mn == "a16") asm_m8 = mn == "a8";
    else if (mn == "x8" || mn == "x16") asm_x8 = mn == "x8";
    else return false;
    return true;
  }

  void check_immediate_width(const std::string &mn, const std::string &op) {
    // The operand of sep and rep is one byte in every mode, so it cannot mismatch.
    if (op.empty() || op[0] != '#' || mn == "sep" || mn == "rep") return;
    bool index = mn == "ldx" || mn == "ldy" || mn == "cpx";
    // Once set, the flag stays set. An "lda #1" between "sep #32" and "a8" would set it.
    if (index ? asm_x8 != x8 : asm_m8 != m8) width_mismatch = true;
  }

  void mode_switch(bool set, const std::string &op) {
    int bits = std::stoi(op.substr(1));
    if (bits & 32) m8 = set;
    if (bits & 16) x8 = set;
    // Index registers lose their high bytes on going to 8 bits: 0x2222 becomes 0x0022 and stays so
    // after a return to 16 bits. The accumulator keeps its high byte.
    if (x8) {
      x &= 0xff;
      y &= 0xff;
    }
  }

  void set_a(unsigned v) {
    // In 8-bit mode, loading 5 over 0x1111 gives 0x1105. In 16-bit mode the cast wraps, so 0xffff
    // plus 1 gives 0.
    c = m8 ? static_cast<uint16_t>((c & 0xff00) | (v & 0xff)) : static_cast<uint16_t>(v);
  }

  bool readable(const std::string &op, bool wide) const {
    return op != "1,s" || stack.size() >= (wide ? 2u : 1u);
  }

  uint16_t read(const std::string &op, bool wide) const {
    if (op[0] == '#') return static_cast<uint16_t>(std::stoi(op.substr(1)));
    if (op == "1,s") {
      size_t n = stack.size();
      // The low byte is on top because push() stores the high byte first: after pushing 0x1234,
      // back() is 0x34.
      return static_cast<uint16_t>(stack[n - 1] | (wide ? stack[n - 2] << 8 : 0));
    }
    // The operand is r0 to r3 here, two bytes each with the low byte first: r1 starts at mem[2]
    // and initially reads as 0x0403.
    int at = 2 * (op[1] - '0');
    return static_cast<uint16_t>(mem[at] | (wide ? mem[at + 1] << 8 : 0));
  }

  bool write(const std::string &op, unsigned v, bool wide) {
    int at = 2 * (op[1] - '0');
    mem[at] = static_cast<uint8_t>(v);
    if (wide) mem[at + 1] = static_cast<uint8_t>(v >> 8);
    return true;
  }

  void push(uint16_t v, bool wide) {
    if (wide) stack.push_back(static_cast<uint8_t>(v >> 8));
    stack.push_back(static_cast<uint8_t>(v));
  }

  bool pull(bool wide, uint16_t &v) {
    // The size is checked before anything is popped, so a failed pull leaves the stack as it was.
    if (stack.size() < (wide ? 2u : 1u)) return false;
    v = stack.back();
    stack.pop_back();
    if (wide) {
      v |= static_cast<uint16_t>(stack.back() << 8);
      stack.pop_back();
    }
    return true;
  }

  bool pull_into_a(bool wide) {
    uint16_t v;
    if (!pull(wide, v)) return false;
    set_a(v);
    return true;
  }

  bool pull_into_index(uint16_t &r, bool wide) {
    uint16_t v;
    if (!pull(wide, v)) return false;
    r = v & index_mask();
    return true;
  }
};

// Random straight-line code in the code generator's style: width switches
// come as "sep #32"/"a8" and "a16"/"rep #32" (likewise for the index
// registers), immediates fit the width, and no pull finds an empty stack.
inline std::vector<std::string> random_straight_line_code(std::mt19937 &rng, int length) {
  auto pick = [&rng](const std::vector<std::string> &from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
  };
  const std::vector<std::string> places = {"r0", "r1", "r2", "r3"}, values = {"#0", "#1", "#2"};
  machine_model m;
  std::vector<std::string> out;
  // A group of lines is added whole or not at all. It runs on a copy of the machine, and if one
  // line fails, both copy and group are dropped and the loop draws again.
  auto add = [&](const std::vector<std::string> &lines) {
    machine_model trial = m;
    for (const std::string &l : lines) {
      if (!trial.step(l)) return;
    }
    m = trial;
    out.insert(out.end(), lines.begin(), lines.end());
  };
  // The length is a minimum: a two-line group added at 29 of 30 lines gives 31.
  while (static_cast<int>(out.size()) < length) {
    switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
      case 0: case 1: add({"\t" + pick({"lda", "ldx", "ldy"}) + "\t" + pick(values) + "\n"}); break;
      case 2: add({"\t" + pick({"lda", "ldx", "ldy"}) + "\t" + pick(places) + "\n"}); break;
      case 3: case 4: add({"\t" + pick({"sta", "stx", "sty", "stz"}) + "\t" + pick(places) + "\n"}); break;
      case 5:
        add({"\t" + pick({"tax", "txa", "tay", "tya", "txy", "tyx", "inx", "dex", "iny", "dey", "ina", "dea",
                          "inc", "dec", "clc", "pha", "phx", "phy", "pla", "plx", "ply", "pla"}) + "\n"});
        break;
      case 6: add({"\t" + pick({"and", "adc", "eor"}) + "\t" + pick({"#0", "#1", "#255"}) + "\n"}); break;
      case 7: add({pick({"; volatile barrier\n", "\tinc\tr2\n", "; 3 \"t.c\"\n", "\tcmp\t#0\n", "\tlda\t1,s\n"})}); break;
      case 8:
        // The directive and the instruction go in as one group, so no immediate can land between
        // them while the widths disagree.
        if (m.m8) add({"\ta16\n", "\trep\t#32\n"});
        else add({"\tsep\t#32\n", "\ta8\n"});
        break;
      case 9:
        if (m.x8) add({"\tx16\n", "\trep\t#16\n"});
        else add({"\tsep\t#16\n", "\tx8\n"});
        break;
      // The pull may name another register than the push. With A at 8 bits and X at 16, "pha" then
      // "plx" needs a second byte already on the stack, or the pair is dropped.
      default: add({"\t" + pick({"pha", "phx", "phy"}) + "\n", "\t" + pick({"pla", "plx", "ply"}) + "\n"}); break;
    }
  }
  return out;
}
