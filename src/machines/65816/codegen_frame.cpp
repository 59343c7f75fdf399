// Prologue and epilogue: the saved zero-page registers, the frame, the frame
// pointer of functions with variable-length arrays, interrupt handlers, and
// the restore stubs written after the return instruction.
#include <cstring>
#include "machines/65816/codegen.h"
#include "machines/65816/data.h"
#include "main/settings.h"

namespace m65816::cg {

namespace {

bool is_main_with_arguments(const var_desc *v) {
  if (v->storage_class != SC_EXTERN || !v->identifier || std::strcmp(v->identifier, "main") != 0) return false;
  if (v->flags & V_OLD_STYLE_PARAMETERS) return true;
  const type_desc *t = v->vtyp;
  return t && t->exact && t->exact->count > 1;
}

void write_label() {
  var_desc *v = cg.function;
  if (v->storage_class == SC_STATIC) {
    out("l%ld:\n", static_cast<long>(v->offset));
    return;
  }
  bool inline_only = (v->flags & V_INLINE) && !(v->flags & V_INLINE_EXTERN);
  std::string name = assembler_name(v->identifier);
  if (!inline_only) out("\tglobal\t_%s\n", name.c_str());
  out("_%s:\n", name.c_str());
}

void save_interrupt_state() {
  // php comes before rep so that the interrupted code's accumulator width is kept, and rep comes
  // before pha so that all 16 bits of A are pushed.
  out("\tphp\n\trep\t#32\n\tpha\n\tphx\n\tphy\n");
  for (int k = 28; k < 32; k++) out("\tpei\t(%s)\n", regemit[zp_reg(k)]);
}

void restore_interrupt_state() {
  for (int k = 31; k >= 28; k--) out("\tpla\n\tsta\t%s\n", regemit[zp_reg(k)]);
  // plp is last because the pulls change N and Z and need the 16-bit A.
  out("\tply\n\tplx\n\tpla\n\tplp\n");
}

void allocate_frame() {
  int64_t n = cg.frame;
  bool needs_a = (n > 8) || cg.frame_reg == FRAME_FP;
  bool keep = cg.preserve_acc_prologue && needs_a;
  // Y holds nothing at the entry: unless the function names it, the
  // incoming accumulator waits there.
  bool in_y = !cg.y_named;
  if (keep) {
    if (in_y) out("\ttay\n");
    else out("\tsta\t%s\n", regemit[R28]);
  }
  adjust_stack(-n, false);
  if (cg.frame_reg == FRAME_FP) out("\ttsc\n\tsta\t%s\n\tstz\t%s+2\n", regemit[zp_reg(26)], regemit[zp_reg(26)]);
  if (keep) {
    if (in_y) {
      out("\ttya\n");
      forget_y();
    } else {
      out("\tlda\t%s\n", regemit[R28]);
    }
  }
  cg.pushed = 0;
}

bool result_in_acc() { return cg.result_reg == R_A || cg.result_reg == R_AX; }

void remove_frame(int64_t n, bool a_in_y) {
  if (n == 0) return;
  if (!a_in_y) {
    adjust_stack(n, false);
    return;
  }
  out("\ttsc\n");
  if (n == 1) out("\tinc\n");
  else out("\tclc\n\tadc\t#%ld\n", static_cast<long>(n));
  out("\ttcs\n");
  cg.pushed -= n;
}

void write_stubs() {
  for (const restore_stub &s : cg.stubs) {
    out("l%d:\n", s.label);
    if (s.kind == 1) {
      out("\tjmp\t[%s]\n", regemit[s.save_reg]);
      continue;
    }
    if (!s.pulls.empty()) {
      // A pushed after the borrowed registers waits in Y while they come back.
      if (s.save_kind == SAVE_STACK) out("\tply\n");
      for (size_t i = s.pulls.size(); i-- > 0;) {
        int reg = s.pulls[i] / 2, byte = (s.pulls[i] % 2) * 2;
        if (byte) out("\tpla\n\tsta\t%s+%d\n", regemit[reg], byte);
        else out("\tpla\n\tsta\t%s\n", regemit[reg]);
      }
      if (s.save_kind == SAVE_STACK) out("\ttya\n");
    } else if (s.save_kind == SAVE_STACK) out("\tpla\n");
    else if (s.save_kind == SAVE_X) out("\ttxa\n");
    else if (s.save_kind == SAVE_Y) out("\ttya\n");
    else if (s.save_kind == SAVE_ZP) out("\tlda\t%s\n", regemit[s.save_reg]);
    out("\tbrl\tl%d\n", s.target);  // the stubs follow the whole function
  }
  cg.stubs.clear();
}

// Zero-page registers that carry the function's result out (floating results
// in r0 and up with oldfp): restoring them in the epilogue would undo it.
bool holds_result(int k) {
  // A register pair covers two words: the second pair starts at word 2, and a 4-byte result there
  // protects words 2 and 3.
  int first = cg.result_reg >= R_ZP0 && cg.result_reg < R_ZP0 + ZP_REGS ? cg.result_reg - R_ZP0
            : cg.result_reg >= R_ZPPAIR0 && cg.result_reg < R_BTMP0 ? 2 * (cg.result_reg - R_ZPPAIR0) : -1;
  if (first < 0) return false;
  int64_t count = (cg.result_bytes + 1) / 2;
  return k >= first && k < first + count;
}

}  // namespace

void count_saved_registers() {
  cg.saved_bytes = 0;
  for (int k = 0; k < ZP_REGS; k++) {
    int r = zp_reg(k);
    bool used = cg.used_zp[r];
    bool save = used && !regscratch[r] && !holds_result(k);
    // allocate_frame overwrites r26/r27 with the frame pointer, so they are saved even if the body
    // never used them.
    if (cg.frame_reg == FRAME_FP && (k == 26 || k == 27)) save = true;
    if (cg.interrupt) {
      // r28 to r31 are pushed by save_interrupt_state. An interrupt handler must also keep scratch
      // registers it uses, and those its callees may overwrite.
      if (k >= 28) save = false;
      else if (used || (cg.has_calls && regscratch[r] && regsa[r] != 1)) save = true;
    }
    cg.saved[k] = save;
    if (save) cg.saved_bytes += 2;
  }
}

void write_prologue() {
  var_desc *v = cg.function;
  if (!opt_size || (target_attributes_of(v) & TA_NOCPR)) out(";kdzqmin=10000\n");
  emit_section_line(cg.f, v);
  out("\ta16\n\tx16\n");
  write_label();
  if (cg.interrupt) save_interrupt_state();
  if (tgt.mainargs && is_main_with_arguments(v)) out("\t%s\tinitmainargs\n", tgt.call_mnemonic);
  forget_y();
  for (int k = 0; k < ZP_REGS; k++)
    if (cg.saved[k]) out("\tpei\t(%s)\n", regemit[zp_reg(k)]);
  allocate_frame();
}

void write_epilogue() {
  int64_t removal = cg.frame + cg.pushed;  // pending pops are part of the pushed bytes
  cg.pending_pop = 0;
  bool through_a = cg.result_reg == R_AX;
  bool frame_needs_a = (removal % 2 != 0) || removal > 8;
  // Removing an odd number of bytes, or more than 8, needs A. A result in A and X also leaves no
  // free register for the pulls, so A moves to Y. With 6 bytes to remove and a result in A alone,
  // the registers come back through X and A stays put.
  bool a_in_y = result_in_acc() && (frame_needs_a || (through_a && cg.saved_bytes > 0));
  if (a_in_y) out("\ttay\n");
  remove_frame(removal, a_in_y);
  char via = through_a ? 'a' : 'x';
  // Runs downwards because the prologue pushed upwards.
  for (int k = ZP_REGS - 1; k >= 0; k--)
    if (cg.saved[k]) out("\tpl%c\n\tst%c\t%s\n", via, via, regemit[zp_reg(k)]);
  if (a_in_y) out("\ttya\n");
  if (cg.interrupt) restore_interrupt_state();
  out("%s", cg.ret_text);
  write_stubs();
}

}  // namespace m65816::cg
