// "call" (direct, through a pointer, inline assembly, __va_start), the
// removal of argument bytes, "get-return" and "set-return".
#include <cstring>
#include <string_view>
#include "machines/65816/codegen.h"
#include "machines/65816/data.h"
#include "main/function_info.h"
#include "supp/output.h"

namespace m65816::cg {

namespace {

bool float_flags = false;  // the last call left a comparison in the flags (msfp4)
bool text_at_line_start = true;

// Lines between the comparison call and its branch that leave N and Z alone:
// stores, pushes, width changes, carry and stack-pointer moves, directives
// and comments.
bool keeps_nz(std::string_view mn) {
  static constexpr std::string_view kept[] = {"sta", "stx", "sty", "stz", "pha", "phx", "phy", "phb", "phd",
                                              "phk", "php", "pea", "pei", "per", "tcs", "sep", "rep", "clc",
                                              "sec", "nop", "a8",  "a16", "x8",  "x16"};
  for (std::string_view k : kept)
    if (mn == k) return true;
  return false;
}

bool named(const var_desc *v, const char *name) {
  return v && v->identifier && std::strcmp(v->identifier, name) == 0;
}

const type_desc *called_function_type(const IC *p) {
  const var_desc *v = p->q1.v;
  if (!v || !v->vtyp) return nullptr;
  const type_desc *t = v->vtyp;
  if (p->q1.flags & DREFOBJ) t = t->next;
  while (t && code_of(t->flags) != T_FUNCTION && t->next) t = t->next;
  return t;
}

bool has_pascal_attribute(const type_desc *t) {
  for (; t; t = t->next)
    if (t->attr && std::strstr(t->attr, "__pascal__")) return true;
  return false;
}

void va_start_address() {
  int64_t named_bytes = function_argument_size(cg.function->vtyp);
  int64_t return_bytes = tgt.sc ? 2 : 3;
  int64_t distance = named_bytes + cg.saved_bytes + cg.frame + cg.pushed + return_bytes + 1;
  if (cg.frame_reg == FRAME_FP) {
    out("\tlda\t%s\n", regemit[zp_reg(26)]);
    distance -= cg.pushed;
  } else {
    out("\ttsc\n");
  }
  out("\tclc\n\tadc\t#%ld\n", static_cast<long>(distance));
  if (tgt.model != MODEL_TINY) out("\tldx\t#0\n");
}

void inline_body(const char *text) {
  out(";startinline\n");
  if (cg.f) emit_inline_asm(cg.f, text);
  out(";endinline\n");
}

// The pointer of a call through a pointer goes to r28/r29 unless it is in a
// zero-page register already; the call reaches it through a jmp stub.
int call_pointer_register(const operand &target) {
  operand ptr = target;
  ptr.flags &= ~DREFOBJ;
  if (is_plain_reg(ptr) && ptr.reg >= R_ZP0 && regsize[ptr.reg] == 4) return ptr.reg;
  int kind = pointer_kind_of_dref(target);
  out("\tpha\n");
  cg.pushed += 2;
  if (is_plain_reg(ptr) && ptr.reg == R_AX) CG_FAIL();
  if (is_mem_var(ptr) && is_local(ptr.v) && cg.frame_reg == FRAME_SP && !within_stack_offsets(stack_position(ptr, 0) + 4)) {
    // Beyond 8-bit stack offsets: read it through X (which may hold an argument).
    out("\tphx\n");
    cg.pushed += 2;
    int64_t pos = as_immediate_word(stack_position(ptr, 0)) & 0xffff;
    out("\ttsx\n\tlda\t!%ld,x\n\tsta\t%s\n", static_cast<long>(pos), regemit[R28]);
    if (op_size(kind) == 2) {
      out("\tphk\n\tsep\t#32\n\ta8\n\tpla\n\tsta\t%s+2\n\ta16\n\trep\t#32\n", regemit[R28]);
    } else {
      if (op_size(kind) == 3) set_a8();
      out("\tlda\t!%ld,x\n\tsta\t%s+2\n", static_cast<long>(pos + 2), regemit[R28]);
      set_a16();
    }
    out("\tplx\n\tpla\n");
    cg.pushed -= 4;
    return R28PAIR;
  }
  load_a(ptr, kind, 0);
  out("\tsta\t%s\n", regemit[R28]);
  if (op_size(kind) >= 3) {
    if (op_size(kind) == 3) set_a8();
    load_a(ptr, kind, 2);
    out("\tsta\t%s+2\n", regemit[R28]);
    set_a16();
  } else {
    out("\tphk\n\tsep\t#32\n\ta8\n\tpla\n\tsta\t%s+2\n\ta16\n\trep\t#32\n", regemit[R28]);
  }
  out("\tpla\n");
  cg.pushed -= 2;
  return R28PAIR;
}

void remove_arguments(const IC *p, const type_desc *ft) {
  int64_t bytes = p->q2.val.vmax;
  if (ft && has_pascal_attribute(ft) && ft->next) bytes -= type_size(ft->next);
  cg.arg_bytes -= p->q2.val.vmax;
  if (cg.arg_bytes < 0) cg.arg_bytes = 0;
  if (bytes <= 0) return;
  if (tgt.no_delayed_popping || cg.arg_bytes > 0) adjust_stack(bytes, true);
  else cg.pending_pop += bytes;
}

}  // namespace

void note_flag_effects(const char *text) {
  for (const char *c = text; *c; c++) {
    bool line_start = text_at_line_start;
    text_at_line_start = *c == '\n';
    if (!line_start || *c == ';' || *c == '\n') continue;
    if (*c != '\t') {  // a label: other paths join here
      float_flags = false;
      continue;
    }
    const char *end = c + 1;
    while (*end && *end != '\t' && *end != '\n') end++;
    if (!keeps_nz(std::string_view(c + 1, static_cast<size_t>(end - c - 1)))) float_flags = false;
  }
}

bool flags_from_float_compare() {
  bool f = float_flags;
  float_flags = false;
  return f;
}

void gen_call(IC *p) {
  const type_desc *ft = called_function_type(p);
  var_desc *v = (p->q1.flags & DREFOBJ) ? nullptr : p->q1.v;
  float_flags = false;
  cg.result_live = false;
  if (v && v->fi && v->fi->inline_asm) {
    inline_body(v->fi->inline_asm);
  } else if (named(v, "__va_start")) {
    va_start_address();
  } else if (v) {
    out("\t%s\t", tgt.call_mnemonic);
    emit_object_name(cg.f, v);
    out("\n");
    if (tgt.msfp4 && named(v, "__cmpsflt32")) float_flags = true;
  } else {
    int r = call_pointer_register(p->q1);
    restore_stub s{new_code_label(), 0, 1, 0, r, {}};
    cg.stubs.push_back(s);
    out("\t%s\tl%d\n", tgt.call_mnemonic, s.label);
  }
  forget_y();
  remove_arguments(p, ft);
}

// The temporary whose address a call returning a structure was given: the
// nearest address of a local structure moved (into a register) or pushed
// (when the first argument goes on the stack) before the call.
const operand *hidden_result(const IC *get_return) {
  const IC *call = get_return->prev;
  while (call && call->code != IC_CALL) call = call->prev;
  for (const IC *q = call ? call->prev : nullptr; q && q->code != IC_CALL && q->code != IC_LABEL; q = q->prev) {
    if (q->code != IC_MOVE && q->code != IC_PUSH) continue;
    if (!is_address(q->q1) || !is_local(q->q1.v) || !q->q1.v->vtyp) continue;
    if (code_of(q->q1.v->vtyp->flags) == code_of(get_return->typf)) return &q->q1;
  }
  return nullptr;
}

void gen_get_return(IC *p) {
  if (!present(p->z)) return;
  int r = return_register_of_typf(p->typf);
  if (r == 0) {
    // A structure result is in the temporary the call was given; the front
    // end may have named another target.
    const operand *address = hidden_result(p);
    if (!address) return;
    operand temp = *address;
    temp.flags &= ~VARADR;
    if (!same_location(temp, p->z)) gen_block_move(p, temp, p->z, type_size(temp.v->vtyp));
    return;
  }
  int size = op_size(p->typf);
  move_value(register_operand(r), p->z, p->typf, size);
}

void gen_set_return(IC *p) {
  int r = p->z.reg ? p->z.reg : cg.result_reg;
  if (r == 0 || !present(p->q1)) return;
  // Callers keep values in registers across the call that this function
  // does not change: the result register is one it changes.
  note_used(r);
  int size = op_size(p->typf);
  // A variable kept in the result register is already in place (its operand
  // also names the variable, so it does not compare equal to the register).
  bool in_place = (p->q1.flags & OP_REG) && !(p->q1.flags & DREFOBJ) && p->q1.reg == r;
  if (!in_place) move_value(p->q1, register_operand(r), p->typf, size);
  cg.result_live = true;
  cg.result_parked = false;
}

}  // namespace m65816::cg
