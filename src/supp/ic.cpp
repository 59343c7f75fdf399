// The current IC list: creation, appending with its simplifications,
// removal, freeing and copying of ICs.
#include "supp/ic.h"

#include <cstdio>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

// Builds and edits the current list of intermediate instructions, held as a doubly linked list
// between first_ic and last_ic. New instructions come in through append_ic, which takes ownership,
// fills in source position, records variable usage, and then tries to simplify against the tail of
// the list before linking. Each simplification looks only backwards from last_ic, so instructions
// must be appended in program order. Stack-restore ranges live in a separate list keyed by their
// branch, and the simplifications clear them before they delete that branch. The remaining
// functions free, compare and clone instructions, or swap operands for the code generator.
IC *first_ic = nullptr, *last_ic = nullptr;
int64_t ic_count = 0;
int current_line = 0;
const char *current_file = nullptr;
int64_t current_weight = 0;
bool ic_suppressed = false;
bool keep_unreachable_code = false;
bool function_uses_float = false;
void (*release_scratch_register)(int r) = nullptr;
void (*vla_label_hook)(int label) = nullptr;

namespace {

constexpr int64_t DEBUG_BASIC = 1;
constexpr int64_t DEBUG_APPEND = 64;

stack_restore_range *restore_ranges = nullptr;

bool trace() { return (debug_mask & DEBUG_BASIC) != 0; }

// Operands of one IC may share an addressing mode, so each pointer is compared with the earlier
// ones to free it only once. With q1 and z sharing a block and q2 separate, two blocks are freed.
void free_addressing_modes(IC *p) {
  myfree(p->q1.am);
  if (p->q2.am != p->q1.am) myfree(p->q2.am);
  if (p->z.am != p->q1.am && p->z.am != p->q2.am) myfree(p->z.am);
  p->q1.am = p->q2.am = p->z.am = nullptr;
}

void release(int r) {
  if (release_scratch_register) release_scratch_register(r);
}

// Register of a scratch register operand (also when dereferenced), else 0.
int scratch_register(const operand &o) {
  return (o.flags & (OP_REG | OP_SCRATCH | OP_VAR)) == (OP_REG | OP_SCRATCH) ? o.reg : 0;
}

// The IC's own links stay as they were and ic_count is not lowered, since that counts appended ICs
// rather than live ones.
void unlink_IC(IC *p) {
  if (p->prev) p->prev->next = p->next;
  else first_ic = p->next;
  if (p->next) p->next->prev = p->prev;
  else last_ic = p->prev;
}

}  // namespace

// ---- creation and freeing ------------------------------------------------------

IC *new_IC() {
  auto *p = static_cast<IC *>(mymalloc(sizeof(IC)));
  *p = IC{};
  return p;
}

// The argument array is freed, but the ICs it points to are not.
void free_single_IC(IC *p) {
  if (!p) return;
  free_addressing_modes(p);
  myfree(p->arg_list);
  myfree(p);
}

void remove_IC(IC *p) {
  unlink_IC(p);
  free_single_IC(p);
}

// Leaves first_ic and last_ic alone, so a caller that frees the current list must reset them
// itself.
void free_IC(IC *list) {
  if (trace()) std::printf("free_IC()\n");
  while (list) {
    IC *next = list->next;
    if (list->q1.am && list->q1.am == list->q2.am) ierror(0);
    free_single_IC(list);
    list = next;
  }
}

// Two absent operands are equal. For a variable the byte offset counts too, so different parts of
// one aggregate differ.
bool same_operand(const operand *a, const operand *b) {
  if (a->flags != b->flags) return false;
  if (!a->flags) return true;
  if ((a->flags & OP_REG) && a->reg != b->reg) return false;
  if ((a->flags & DREFOBJ) && a->dtyp != b->dtyp) return false;
  if (a->flags & OP_VAR) return a->v == b->v && a->val.vmax == b->val.vmax;
  if (a->flags & OP_CONST) return a->val.vumax == b->val.vumax;
  return true;
}

bool names_tied_register(const operand &o) {
  if ((o.flags & (OP_VAR | OP_REG | VARADR)) != OP_VAR || !o.v) return false;
  const var_desc *v = o.v;
  bool local = v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER;
  return local && v->reg > 0 && !(v->flags & V_REG_PARAMETER) && v->offset >= 0 && o.val.vmax == 0;
}

// ---- stack-restore ranges --------------------------------------------------------

void record_stack_restore_range(int level, IC *branch, IC *first, IC *end) {
  auto *r = static_cast<stack_restore_range *>(mymalloc(sizeof(stack_restore_range)));
  *r = stack_restore_range{branch, first, end, level, restore_ranges};
  restore_ranges = r;
}

// Drops the records of this level and of deeper ones; the ICs they describe stay in the list. With
// levels 3, 2 and 1 recorded, leaving level 2 keeps only the record of level 1.
void clear_stack_restore_ranges(int level) {
  for (stack_restore_range **pp = &restore_ranges; *pp;) {
    if ((*pp)->level >= level) {
      stack_restore_range *r = *pp;
      *pp = r->next;
      myfree(r);
    } else {
      pp = &(*pp)->next;
    }
  }
}

namespace {

// The IC keeps its links, so a caller can go on walking through next and pointers to it stay
// valid.
void make_nop(IC *p) {
  free_addressing_modes(p);
  myfree(p->arg_list);
  p->arg_list = nullptr;
  p->arg_cnt = 0;
  p->code = IC_NOP;
  p->typf = p->typf2 = 0;
  p->q1 = p->q2 = p->z = operand{};
}

// The branch is going away: the stack restores placed for it go too.
void drop_restore_ranges_of(const IC *branch) {
  for (stack_restore_range **pp = &restore_ranges; *pp;) {
    stack_restore_range *r = *pp;
    if (r->branch != branch) {
      pp = &r->next;
      continue;
    }
    if (r->first) {
      IC *q = r->first;
      // The range includes its end, which the loop stops at and the last call converts. Reaching
      // the end of the list first means the range is broken.
      for (; q && q != r->end; q = q->next) make_nop(q);
      if (!q) ierror(0);
      make_nop(q);
    }
    *pp = r->next;
    myfree(r);
  }
}

// ---- the steps of append_ic ------------------------------------------------------

void normalize(IC *p) {
  p->next = nullptr;
  p->q1.am = p->q2.am = p->z.am = nullptr;
  p->line = current_line;
  p->file = current_file;
  // A branch carries only its label number in typf; a label is not a branch code here and keeps
  // its operands.
  if (is_branch_code(p->code)) p->q1 = p->q2 = p->z = operand{};
  if (p->code == IC_ALLOCREG || p->code == IC_FREEREG || p->code == IC_SAVEREGS || p->code == IC_RESTOREREGS)
    p->typf = 0;
}

void account_source(const IC *p, const operand &o) {
  if (!(o.flags & OP_VAR)) return;
  if (!o.v) ierror(0);
  o.v->flags |= V_USED;
  if ((p->code == IC_ADDRESS || (o.flags & VARADR)) && !has_dynamic_size(o.v->vtyp)) o.v->flags |= V_ADDRESS_TAKEN;
  o.v->usage += current_weight;
}

void account_usage(const IC *p) {
  if (is_branch_code(p->code)) return;
  account_source(p, p->q1);
  account_source(p, p->q2);
  if (p->z.flags & OP_VAR) {
    if (!p->z.v) ierror(0);
    // When z is dereferenced, the variable holds the pointer and is therefore read, not assigned.
    p->z.v->flags |= (p->z.flags & DREFOBJ) ? V_USED : V_ASSIGNED;
    p->z.v->usage += current_weight;
  }
}

// Removes the branches to `label` that stand directly before it (over other
// labels), with the tests that only served them.
void remove_branches_to(int label) {
  // The label itself is not linked yet, so last_ic is what precedes it. For "beq l5; label l4; bra
  // l5" before label 5, the bra goes first, label 4 is stepped over, and then the beq goes as
  // well.
  IC *p = last_ic;
  for (;;) {
    while (p && p->code == IC_LABEL) p = p->prev;
    if (!p || !is_branch_code(p->code) || p->typf != label) return;
    IC *before = p->prev;
    bool conditional = is_cond_branch_code(p->code);
    if (trace()) std::printf("%s l%d deleted\n", ic_names[p->code], label);
    drop_restore_ranges_of(p);
    remove_IC(p);
    if (conditional) {
      IC *t = before;
      while (t && t->code == IC_FREEREG) t = t->prev;
      if (t && (t->code == IC_TEST || t->code == IC_COMPARE)) {
        // A volatile access has to happen even if nobody looks at its result.
        if (ic_is_volatile(t)) return;
        if (trace()) std::printf(t->code == IC_TEST ? "preceding test removed\n" : "preceding compare removed\n");
        // Without a FREEREG in between, before is the test itself and must step back before that
        // IC is freed.
        if (before == t) before = t->prev;
        remove_IC(t);
      }
    }
    p = before;
  }
}

// A move of the last IC's scratch result: the result goes to the move's
// target directly.  True when the move was absorbed (and freed).
bool combine_move(IC *p) {
  // A scratch result dies after its single use, so once the move is gone nothing else needs it.
  // "add -> scratch r3; move r3 -> x" becomes "add -> x", and r3 is released.
  IC *l = last_ic;
  if (!l || !same_operand(&p->q1, &l->z)) return false;
  int f = l->z.flags;
  if ((f & (OP_REG | OP_SCRATCH | DREFOBJ | OP_VAR)) == (OP_REG | OP_SCRATCH)) {
    int r = l->z.reg;
    l->z = p->z;
    if (trace()) std::printf("move and op combined\n");
    // Must be worked out before p is freed. If the target names r itself, the register is still in
    // use and may not be released.
    bool target_is_r = (p->z.flags & OP_REG) && !(p->z.flags & OP_VAR) && p->z.reg == r;
    free_single_IC(p);
    if (!target_is_r) release(r);
    return true;
  }
  if ((f & (OP_VAR | OP_SCRATCH | DREFOBJ)) == (OP_VAR | OP_SCRATCH)) {
    l->z = p->z;
    if (trace()) std::printf("move and op combined(2)\n");
    free_single_IC(p);
    return true;
  }
  return false;
}

}  // namespace

bool branch_complement_allowed(const IC *branch) {
  // A NaN compares unequal, so beq and bne remain exact opposites even for floating operands.
  if (branch->code == IC_BEQ || branch->code == IC_BNE) return true;
  const IC *c = branch->prev;
  if (!c || (c->code != IC_COMPARE && c->code != IC_TEST)) return true;
  return !is_float_code(type_code_of(c->typf));
}

namespace {

// After a bra: a conditional branch over it to the new label is inverted, or
// the new IC is unreachable.  True when p was dropped.
bool after_unconditional_branch(IC *p) {
  // "beq l1; bra l2; label l1" becomes "bne l2; label l1". The label is still linked in by the
  // caller, because other branches may lead to it.
  IC *bra = last_ic;
  if (!bra || bra->code != IC_BRA) return false;
  IC *cond = bra->prev;
  if (p->code == IC_LABEL && cond && is_cond_branch_code(cond->code) && cond->typf == p->typf &&
      branch_complement_allowed(cond)) {
    if (trace())
      std::printf("%s l%d;%s l%d; substituted\n", ic_names[cond->code], cond->typf, ic_names[bra->code], bra->typf);
    cond->code = complement_branch(cond->code);
    cond->typf = bra->typf;
    // The ranges are found by the branch's address, so they have to go while the branch still
    // exists.
    drop_restore_ranges_of(bra);
    remove_IC(bra);
    return false;
  }
  if (keep_unreachable_code || p->code == IC_LABEL || p->code == IC_ALLOCREG || p->code == IC_FREEREG) return false;
  if (trace()) std::printf("Unreachable Statement deleted\n");
  free_single_IC(p);
  return true;
}

void link_in(IC *p) {
  p->prev = last_ic;
  if (last_ic) last_ic->next = p;
  else first_ic = p;
  last_ic = p;
  ++ic_count;
}

// Multiplication and unsigned division or remainder by 2^k become shifts or a mask.
void reduce_strength(IC *p) {
  int code = type_code_of(p->typf);
  // Signed division is left out because it truncates toward zero while a shift rounds down: -7 / 2
  // is -3, but -7 shifted right by one gives -4. Likewise -7 % 2 is -1, but masking with 1 gives
  // 1.
  bool candidate = p->code == IC_MUL || ((p->code == IC_DIV || p->code == IC_MOD) && (p->typf & Q_UNSIGNED));
  if (!candidate || !is_integer_code(code) || (p->q2.flags & (OP_CONST | DREFOBJ)) != OP_CONST) return;
  load_constant(&p->q2.val, p->typf);
  uint64_t v = mirrors.vumax;
  // The result is used as the exponent plus one, with 0 for values that are not a power of two.
  // For 8 it is 4, so a multiplication becomes a left shift by 3 and a remainder becomes an AND
  // with 7.
  int k1 = pow2(v);
  if (k1 == 0 || k1 - 1 > char_bit * sizetab[T_LONG] - 1) return;
  if (p->code == IC_MOD) {
    p->code = IC_AND;
    set_mirrors_unsigned(v - 1);
  } else {
    p->code = p->code == IC_MUL ? IC_LSL : IC_LSR;
    set_mirrors_signed(k1 - 1);
  }
  store_constant(&p->q2.val, p->typf);
  p->typf2 = p->typf;
}

void note_floating_point(const IC *p) {
  // In labels and branches typf is a label number and must not be read as a type.
  if (p->code >= IC_LABEL && p->code <= IC_BRA) return;
  if (is_float_code(type_code_of(p->typf)) || (p->code == IC_CONVERT && is_float_code(type_code_of(p->typf2))))
    function_uses_float = true;
}

// A register that z also names stays allocated, since it holds the result or the address to store
// through. One used by both sources is released once.
void release_consumed_registers(const IC *p) {
  int r1 = scratch_register(p->q1), r2 = scratch_register(p->q2);
  auto is_target = [p](int r) { return (p->z.flags & OP_REG) && p->z.reg == r; };
  if (r1 && !is_target(r1)) release(r1);
  if (r2 && r2 != r1 && !is_target(r2)) release(r2);
}

}  // namespace

void append_ic(IC *p) {
  if (ic_suppressed) {
    free_single_IC(p);
    return;
  }
  normalize(p);
  if (debug_mask & DEBUG_APPEND) {
    print_ic_list(stdout, first_ic);
    std::printf("new\n");
    print_IC(stdout, p);
    std::printf("-\n");
  }
  // Counted before the simplifications, so variables of an IC that is then absorbed or dropped
  // still count as used.
  account_usage(p);
  if (p->code == IC_LABEL) {
    if (vla_label_hook) vla_label_hook(p->typf);
    remove_branches_to(p->typf);
  }
  if (p->code == IC_MOVE && combine_move(p)) return;
  // Runs after the label step, which may already have removed the bra at the tail.
  if (after_unconditional_branch(p)) return;
  link_in(p);
  // Works on the linked IC in place, changing its code and constant but not its position.
  reduce_strength(p);
  note_floating_point(p);
  release_consumed_registers(p);
}

void gen_label(int label) {
  if (ic_suppressed) return;
  IC *p = new_IC();
  p->code = IC_LABEL;
  p->typf = label;
  append_ic(p);
}

// ---- copying ----------------------------------------------------------------------

namespace {

varlist *copy_varlist(const varlist *l, int count) {
  if (!l || count <= 0) return nullptr;
  auto *c = static_cast<varlist *>(mymalloc(sizeof(varlist) * static_cast<size_t>(count)));
  for (int i = 0; i < count; ++i) c[i] = l[i];
  return c;
}

}  // namespace

IC *clone_ic_list(IC *first) {
  IC *head = nullptr, *tail = nullptr;
  for (IC *p = first; p; p = p->next) {
    // Addressing modes belong to one IC; a plain copy would share them and both lists would free
    // them.
    if (p->q1.am || p->q2.am || p->z.am) ierror(0);
    IC *n = new_IC();
    *n = *p;
    n->prev = tail;
    n->next = nullptr;
    n->copy = nullptr;
    n->arg_list = nullptr;
    n->change_list = copy_varlist(p->change_list, p->change_cnt);
    n->use_list = copy_varlist(p->use_list, p->use_cnt);
    n->call_list = copy_varlist(p->call_list, p->call_cnt);
    if (tail) tail->next = n;
    else head = n;
    tail = n;
    p->copy = n;
  }
  // Needs a second pass because the copies of the argument ICs are found through their copy
  // pointers, which the first pass sets.
  for (IC *p = first; p; p = p->next) {
    if (p->code != IC_CALL || p->arg_cnt <= 0) continue;
    IC *n = p->copy;
    n->arg_list = static_cast<IC **>(mymalloc(sizeof(IC *) * static_cast<size_t>(p->arg_cnt)));
    for (int i = 0; i < p->arg_cnt; ++i) {
      if (!p->arg_list || !p->arg_list[i] || !p->arg_list[i]->copy) ierror(0);
      n->arg_list[i] = p->arg_list[i]->copy;
    }
  }
  return head;
}

// ---- operand swap for the code generator -------------------------------------------

namespace {

// Either number may name a register pair, so a pair overlaps both of its halves and any pair that
// shares a half with it.
bool registers_overlap(int a, int b) {
  if (a == b) return true;
  int ha[2], hb[2];
  bool pa = register_pair_halves(a, ha) != 0, pb = register_pair_halves(b, hb) != 0;
  if (pa && (ha[0] == b || ha[1] == b)) return true;
  if (pb && (hb[0] == a || hb[1] == a)) return true;
  return pa && pb && (ha[0] == hb[0] || ha[0] == hb[1] || ha[1] == hb[0] || ha[1] == hb[1]);
}

bool operands_overlap(const operand &a, const operand &b) {
  return (a.flags & OP_REG) && (b.flags & OP_REG) && registers_overlap(a.reg, b.reg);
}

}  // namespace

// Writing z early would destroy q2 when they share a register. For an add with z = r1, q1 = r2, q2
// = r1, the swap gives q1 = r1, q2 = r2. If q1 overlaps z as well, swapping would only move the
// problem, so the result is 0 and the operands stay put.
int swap_overlapping_operands(IC *p, int (*exchangeable)(int typf, int typf2)) {
  if (!operands_overlap(p->z, p->q2)) return 1;
  int c = p->code;
  bool commutative = c == IC_ADD || c == IC_MUL || c == IC_OR || c == IC_EOR || c == IC_AND ||
                     (c == IC_ADDI2P && exchangeable && exchangeable(p->typf, p->typf2));
  if (!commutative || operands_overlap(p->q1, p->z)) return 0;
  operand t = p->q1;
  p->q1 = p->q2;
  p->q2 = t;
  return 1;
}
