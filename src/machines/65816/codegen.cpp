// gen_code: the function set-up, the two passes (a dry run that collects the
// registers the code uses, then the real output) and the walk over the ICs.
#include <cstdio>
#include <cstring>
#include "frontend/declaration_function.h"
#include "machines/65816/codegen.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/output.h"

namespace m65816::cg {

cg_state cg;

namespace {

constexpr int64_t DEBUG_RUN = 1;

// ---- set-up ------------------------------------------------------------------------
bool calls_function(IC *first, const char *name) {
  for (IC *p = first; p; p = p->next)
    if (p->code == IC_CALL && (p->q1.flags & (OP_VAR | DREFOBJ)) == OP_VAR && p->q1.v && p->q1.v->identifier &&
        std::strcmp(p->q1.v->identifier, name) == 0)
      return true;
  return false;
}

bool has_any_call(IC *first) {
  for (IC *p = first; p; p = p->next)
    if (p->code == IC_CALL) return true;
  return false;
}

// A parameter arriving in a or a/x must survive the frame allocation: the
// first IC that names the accumulator reads it.
// Returns the register (a or a/x) that the first reader names, or 0.
int accumulator_arrives_live(IC *first) {
  for (IC *p = first; p; p = p->next) {
    if (p->code == IC_ALLOCREG || p->code == IC_FREEREG) continue;
    for (const operand *o : {&p->q1, &p->q2})
      if ((o->flags & OP_REG) && overlaps(o->reg, R_A)) return o->reg == R_AX ? R_AX : R_A;
    if ((p->z.flags & OP_REG) && overlaps(p->z.reg, R_A))
      return (p->z.flags & DREFOBJ) ? (p->z.reg == R_AX ? R_AX : R_A) : 0;
    if (p->code == IC_CALL || p->code == IC_LABEL || is_branch_code(p->code)) return 0;
  }
  return 0;
}

bool names_register(IC *first, int r) {
  for (IC *p = first; p; p = p->next)
    for (const operand *o : {&p->q1, &p->q2, &p->z})
      if ((o->flags & OP_REG) && overlaps(o->reg, r)) return true;
  return false;
}

bool is_near_int(int typf) {
  int c = code_of(typf);
  return c == T_SHORT || c == T_INT;
}

// add-int-to-pointer on operands of the pointer's own width is a plain add.
void simplify_pointer_arithmetic(IC *first) {
  for (IC *p = first; p; p = p->next) {
    if (p->code != IC_ADDI2P && p->code != IC_SUBIFP) continue;
    int ptr = code_of(p->typf2), idx = code_of(p->typf);
    bool same_width = (idx == T_LONG && ptr == T_HPOINTER4) || (is_near_int(p->typf) && ptr == T_NPOINTER);
    if (!same_width) continue;
    p->code = p->code == IC_ADDI2P ? IC_ADD : IC_SUB;
    p->typf = p->typf2;
  }
}

// A local that the front end ties to a register (a __reg variable, or the
// volatile variable of an argument register in the optimizer's form of a
// call) lives in that register.  A stack parameter keeps its slot where an
// operand names it: that is the load of the parameter into its register.
void bind_register_variables(IC *first) {
  for (IC *p = first; p; p = p->next)
    for (operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!names_tied_register(*o)) continue;
      o->flags |= OP_REG;
      o->reg = o->v->reg;
    }
}

// A volatile IC that reads or writes memory.  The variables the front end
// ties to argument registers are volatile only to keep the optimizer from
// moving them; they live in registers, and fencing them would keep the
// peephole pass from removing a store to a temporary reloaded at once.
bool touches_memory(const operand &o) {
  if (o.flags & DREFOBJ) return true;
  return (o.flags & OP_VAR) && !(o.flags & (OP_REG | VARADR));
}

bool accesses_volatile_memory(const IC *p) {
  if (!ic_is_volatile(p)) return false;
  return touches_memory(p->q1) || touches_memory(p->q2) || touches_memory(p->z);
}

// A set-return whose value already sits in the result register writes no
// code: a jump past it may return at once.
bool set_return_in_place(const IC *p) {
  int r = p->z.reg ? p->z.reg : cg.result_reg;
  if (r == 0 || !present(p->q1)) return true;
  return (p->q1.flags & OP_REG) && !(p->q1.flags & DREFOBJ) && p->q1.reg == r;
}

// The last label of the function when nothing but register ICs and a
// set-return that writes no code follow it, else 0.
int find_return_label(IC *first) {
  int label = 0;
  for (IC *p = first; p; p = p->next) {
    if (p->code == IC_LABEL) {
      label = p->typf;
      continue;
    }
    if (p->code == IC_SETRETURN && set_return_in_place(p)) continue;
    if (p->code == IC_FREEREG || p->code == IC_ALLOCREG || p->code == IC_NOP) continue;
    label = 0;
  }
  return label;
}

// ---- per IC ------------------------------------------------------------------------
void note_operand_registers(const operand &o) {
  if (o.flags & OP_REG) note_used(o.reg);
}

void set_mark(int r, bool on) {
  auto apply = [on](int k) {
    if (on) cg.marks[k] |= MARK_ALLOCATED;
    else cg.marks[k] &= ~MARK_ALLOCATED;
  };
  if (r <= 0 || r > MAXR) CG_FAIL();
  apply(r);
  int h[2];
  if (register_pair_halves(r, h)) {
    apply(h[0]);
    apply(h[1]);
  }
}

void debug_line(const IC *p) {
  if (!debug_info || !p->file) return;
  if (p->line == cg.last_line && cg.last_file && std::strcmp(cg.last_file, p->file) == 0) return;
  cg.last_line = p->line;
  cg.last_file = p->file;
  out("; %d \"%s\"\n", p->line, p->file);
}

bool calls_named(const IC *p, const char *name) {
  return p->code == IC_CALL && p->q1.v && !(p->q1.flags & DREFOBJ) && p->q1.v->identifier &&
         std::strcmp(p->q1.v->identifier, name) == 0;
}

bool pops_before(const IC *p) {
  int c = p->code;
  if (c == IC_TEST || c == IC_COMPARE || c == IC_LABEL || is_branch_code(c)) return true;
  // The stack pointer that variable-length arrays save, move and restore
  // must not include argument bytes still to be removed.
  if (calls_named(p, vla_save_function) || calls_named(p, vla_alloc_function) || calls_named(p, vla_reset_function))
    return true;
  if (tgt.msfp4 && c == IC_CALL && p->q1.v && !(p->q1.flags & DREFOBJ) && p->q1.v->identifier &&
      std::strcmp(p->q1.v->identifier, "__cmpsflt32") == 0)
    return true;
  return false;
}

// The conditional branch that consumes a test or compare, or nullptr when the
// optimizer removed it (the operands are still read); the register ICs
// between them are applied on the way.
IC *consuming_branch(IC *p) {
  IC *n = p->next;
  while (n && (n->code == IC_FREEREG || n->code == IC_ALLOCREG)) n = n->next;
  return n && is_cond_branch_code(n->code) ? n : nullptr;
}

void apply_register_ics(IC *from, IC *to) {
  for (IC *n = from; n && n != to; n = n->next) set_mark(n->q1.reg, n->code == IC_ALLOCREG);
}

void gen_bra(IC *p) {
  bool to_return = p->typf == cg.return_label && cg.return_label != 0;
  if (to_return && cg.frame == 0 && cg.saved_bytes == 0 && !cg.interrupt && cg.pending_pop == 0 &&
      cg.frame_reg == FRAME_SP) {
    out("%s", cg.ret_text);
    return;
  }
  branch_to(tgt.branch_mnemonic, p->typf);
}

void gen_label_ic(IC *p) {
  emit_label(p->typf);
  // Reached only by jumps: the result of the code before is not this path's.
  if (p->typf != cg.return_label && cg.after_jump) cg.result_live = cg.result_parked = false;
}

void dispatch(IC *p) {
  switch (p->code) {
    case IC_MOVE: case IC_MOVEFROMREG: case IC_MOVETOREG: gen_move(p); return;
    case IC_PUSH: gen_push(p); return;
    case IC_ADD: case IC_SUB: gen_add_sub(p); return;
    case IC_ADDI2P: case IC_SUBIFP: gen_pointer_arith(p); return;
    case IC_SUBPFP: gen_sub_pointers(p); return;
    case IC_AND: case IC_OR: case IC_EOR: gen_logic(p); return;
    case IC_LSL: case IC_LSR: gen_shift(p); return;
    case IC_NOT: gen_not(p); return;
    case IC_NEG: gen_neg(p); return;
    case IC_ADDRESS: gen_address_of(p); return;
    case IC_CALL: gen_call(p); return;
    case IC_GETRETURN: gen_get_return(p); return;
    case IC_SETRETURN: gen_set_return(p); return;
    case IC_CONVERT: gen_convert(p); return;
    case IC_LABEL: gen_label_ic(p); return;
    case IC_BRA: gen_bra(p); return;
    default: break;
  }
  if (p->code == IC_MUL || p->code == IC_DIV || p->code == IC_MOD) {
    if (ieee_float(p->typf)) gen_ieee_arith(p);
    else gen_library_operation(p);
    return;
  }
  if (p->code == IC_ADD || p->code == IC_SUB) return;
  CG_FAIL();
}

// A register variable that carries an argument (the optimizer's form of an
// argument register) holds its value from its move up to the call.  Only
// the registers (a pair and its halves counted one by one) that were not
// allocated before are released at the call: a half may hold an allocated
// variable elsewhere in the function.
std::vector<int> argument_registers;

void note_argument_register(const IC *p) {
  const operand &z = p->z;
  if ((z.flags & (OP_VAR | OP_REG | DREFOBJ)) != (OP_VAR | OP_REG) || !z.v || z.v->reg <= 0) return;
  if (p->code == IC_CALL || z.reg <= 0 || z.reg > MAXR || (cg.marks[z.reg] & MARK_ALLOCATED)) return;
  int units[3] = {z.reg, 0, 0};
  int h[2];
  if (register_pair_halves(z.reg, h)) {
    units[1] = h[0];
    units[2] = h[1];
  }
  for (int r : units) {
    if (r <= 0 || (cg.marks[r] & MARK_ALLOCATED)) continue;
    cg.marks[r] |= MARK_ALLOCATED;
    argument_registers.push_back(r);
  }
}

void release_argument_registers() {
  for (int r : argument_registers) cg.marks[r] &= ~MARK_ALLOCATED;
  argument_registers.clear();
}

void after_ic() {
  set_a16();
  set_x16();
  // A saved in a temporary that was itself pushed (no free register) is reloaded
  // before the temporary gets its own value back; a pushed A comes off last.
  if (cg.acc_save == SAVE_STACK) {
    release_temps_after_ic();
    restore_acc_after_ic();
  } else {
    restore_acc_after_ic();
    release_temps_after_ic();
  }
}

// The result already set for the return survives code that runs before the
// epilogue (the stack reset of variable-length arrays) in r30/r31.
bool keeps_result(const IC *p) {
  switch (p->code) {
    case IC_LABEL: case IC_BRA: case IC_SETRETURN: return true;
    default: return false;
  }
}

void park_result(const IC *p) {
  if (!cg.result_live || cg.result_parked || keeps_result(p)) return;
  if (cg.result_reg != R_A && cg.result_reg != R_AX) return;
  out("\tsta\t%s\n", regemit[R30]);
  if (cg.result_reg == R_AX) out("\tstx\t%s\n", regemit[R30 + 1]);
  cg.result_parked = true;
}

// Generates p (and the branch it consumes); returns the last IC used.
IC *gen_one(IC *p) {
  debug_line(p);
  for (const operand *o : {&p->q1, &p->q2, &p->z}) note_operand_registers(*o);
  switch (p->code) {
    case IC_ALLOCREG: set_mark(p->q1.reg, true); return p;
    case IC_FREEREG: set_mark(p->q1.reg, false); return p;
    case IC_NOP: p->z.flags = 0; return p;
    default: break;
  }
  park_result(p);
  // The flags of an msfp4 comparison reach only the test or compare that
  // follows the call (past the move of its result).
  if (p->code != IC_GETRETURN && p->code != IC_TEST && p->code != IC_COMPARE) flags_from_float_compare();
  if (pops_before(p) && cg.arg_bytes == 0) flush_pending_pops();
  // Every access of a volatile object must stay in the code: barriers on both
  // sides keep the peephole pass from merging it with a neighbouring access of
  // the same address (a repeated store, a reload of what was just stored).
  bool volatile_ic = accesses_volatile_memory(p);
  if (volatile_ic) out("; volatile barrier\n");
  cg.current = p;
  IC *last = p;
  IC *branch = p->code == IC_TEST || p->code == IC_COMPARE ? consuming_branch(p) : nullptr;
  IC *masked = volatile_ic ? nullptr : masked_test_of(p);
  if (masked) {
    branch = consuming_branch(masked);
    if (cg.arg_bytes == 0) flush_pending_pops();
    prepare_operands(p);
    gen_masked_test_branch(p, branch);
    apply_register_ics(p->next, masked);
    apply_register_ics(masked->next, branch);
    last = branch;
  } else if (branch) {
    prepare_operands(p);
    gen_compare_branch(p, branch);
    apply_register_ics(p->next, branch);
    last = branch;
  } else if (is_cond_branch_code(p->code)) {
    CG_FAIL();
  } else if (p->code == IC_TEST || p->code == IC_COMPARE) {
    save_acc_for_ic();
    prepare_operands(p);
    gen_unconsumed_compare(p);
  } else {
    bool prepares = p->code != IC_LABEL && p->code != IC_BRA && p->code != IC_CALL;
    if (prepares) {
      save_acc_for_ic();
      prepare_operands(p);
    }
    if (ieee_float(p->typf) && (p->code == IC_ADD || p->code == IC_SUB)) gen_ieee_arith(p);
    else dispatch(p);
  }
  after_ic();
  if (volatile_ic) out("; volatile barrier\n");
  cg.after_jump = last->code == IC_BRA;
  if (p->code == IC_CALL) release_argument_registers();
  else note_argument_register(p);
  cg.current = nullptr;
  return last;
}

void reset_pass_state(FILE *f, int pass) {
  cg_state kept = cg;
  cg = cg_state{};
  cg.f = f;
  cg.pass = pass;
  cg.function = kept.function;
  cg.frame = kept.frame;
  cg.frame_reg = kept.frame_reg;
  cg.interrupt = kept.interrupt;
  cg.has_calls = kept.has_calls;
  cg.result_reg = kept.result_reg;
  cg.result_bytes = kept.result_bytes;
  cg.preserve_acc_prologue = kept.preserve_acc_prologue;
  cg.y_named = kept.y_named;
  cg.incoming_acc = kept.incoming_acc;
  cg.used_mask = kept.used_mask;
  cg.label_pos = kept.label_pos;
  cg.ic_pos = kept.ic_pos;
  std::memcpy(cg.used_zp, kept.used_zp, sizeof cg.used_zp);
  cg.ret_text = cg.interrupt ? "\trti\n" : tgt.return_text;
}

// The entry ICs move the parameters that arrive in registers to their homes, one
// register at a time; until its move is reached each of those registers is live,
// so that a temporary of an earlier move (the accumulator saved while a 64-bit
// parameter is stored) does not take it.
void mark_incoming_parameter_registers(const IC *first) {
  for (const IC *p = first; p; p = p->next) {
    if (p->code == IC_ALLOCREG) {
      set_mark(p->q1.reg, true);
    } else if (p->code != IC_FREEREG &&
               !(p->code == IC_MOVE && (p->q1.flags & (OP_REG | DREFOBJ)) == OP_REG)) {
      return;
    }
  }
}

void record_used_registers() {
  // Nearly every sequence goes through the accumulator and X without naming
  // them as operands: callers take them as changed by any function.
  for (int r : {R_A, R_X, R_AX}) cg.used_mask |= uint64_t{1} << r;
  for (int r = 1; r <= MAXR; r++)
    if (cg.used_zp[r] || regsa[r] == 1 || (cg.marks[r] & MARK_ALLOCATED)) cg.used_mask |= uint64_t{1} << r;
}

void run_pass(FILE *f, IC *first, int pass) {
  reset_pass_state(f, pass);
  argument_registers.clear();
  if (debug_mask & DEBUG_RUN) std::printf("pass %d\n", pass);
  cg.return_label = find_return_label(first);
  if (!tgt.no_peephole) addressing_mode_pass(first);
  count_saved_registers();
  write_prologue();
  // A parameter arriving in the accumulator stays live until it is read.
  if (cg.incoming_acc) set_mark(cg.incoming_acc, true);
  mark_incoming_parameter_registers(first);
  cg.ic_index = 0;
  for (IC *p = first; p; p = p->next, cg.ic_index++) {
    if (debug_mask & DEBUG_RUN) print_IC(stdout, p);
    if (pass == 0) cg.ic_pos.push_back(cg.est_pos);
    IC *last = gen_one(p);
    for (; p != last; p = p->next) {
      cg.ic_index++;
      if (pass == 0) cg.ic_pos.push_back(cg.est_pos);
    }
  }
  if (cg.result_parked) {
    out("\tlda\t%s\n", regemit[R30]);
    if (cg.result_reg == R_AX) out("\tldx\t%s\n", regemit[R30 + 1]);
    cg.result_parked = false;
  }
  write_epilogue();
  record_used_registers();
}

void free_copy(IC *copy) {
  for (IC *p = copy; p; p = p->next) {
    myfree(p->change_list);
    myfree(p->use_list);
    myfree(p->call_list);
    p->change_list = p->use_list = p->call_list = nullptr;
  }
  free_IC(copy);
}

void setup_function(IC *first, var_desc *function, int64_t frame_size) {
  cg = cg_state{};
  cg.function = function;
  cg.frame_reg = calls_function(first, vla_alloc_function) ? FRAME_FP : FRAME_SP;
  cg.frame = (frame_size + 1) & ~int64_t{1};
  cg.interrupt = (target_attributes_of(function) & TA_INTERRUPT) != 0;
  cg.has_calls = has_any_call(first);
  const type_desc *ft = function->vtyp;
  cg.result_reg = ft && ft->next ? return_register(ft->next) : 0;
  cg.result_bytes = cg.result_reg ? type_size(ft->next) : 0;
  fi_of(function)->flags |= 0;  // the record exists from here on
  function->flags |= V_GENERATED;
  cg.incoming_acc = accumulator_arrives_live(first);
  cg.preserve_acc_prologue = cg.incoming_acc != 0;
  cg.y_named = names_register(first, R_Y);
  if (cg.frame_reg == FRAME_FP) {
    cg.used_zp[zp_reg(26)] = cg.used_zp[zp_reg(27)] = true;
  }
}

void gen_function(FILE *f, IC *first, var_desc *function, int64_t frame_size) {
  if (!function) ierror(0);
  if (debug_mask & DEBUG_RUN) std::printf("gen_code()\n");
  setup_function(first, function, frame_size);
  simplify_pointer_arithmetic(first);
  bind_register_variables(first);
  IC *copy = clone_ic_list(first);
  run_pass(nullptr, copy, 0);
  free_copy(copy);
  run_pass(f, first, 1);
  out("; stacksize=%lu%s\n", 0UL, "+??");
}

uint64_t used_registers() { return cg.used_mask; }

bool stack_usage(uint64_t *, uint64_t *) { return false; }

}  // namespace

void fail(int line) {
  std::fflush(stdout);  // the traces of the IC in question come first
  internal_error(0, line, "machines/65816/machine.c");
}

}  // namespace m65816::cg

void gen_code(FILE *f, IC *first, var_desc *function, int64_t frame_size) {
  m65816::cg::gen_function(f, first, function, frame_size);
}

void connect_code_generator() {
  codegen_hook.gen_code = gen_code;
  codegen_hook.used_registers = m65816::cg::used_registers;
  codegen_hook.stack_usage = m65816::cg::stack_usage;
}
