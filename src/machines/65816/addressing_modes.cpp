// The addressing-mode pass: a pointer plus a constant that is only used
// through dereferences becomes a base register with the constant as
// offset (kind 1: "(r),y" / "[r],y" with Y holding the offset), so the sum is
// never materialized.
#include "machines/65816/codegen.h"
#include "supp/memory.h"

namespace m65816::cg {

namespace {

bool ends_block(const IC *p) {
  return p->code == IC_LABEL || is_branch_code(p->code) || p->code == IC_CALL || p->code == IC_TEST ||
         p->code == IC_COMPARE;
}

bool writes_reg(const IC *p, int r) { return is_plain_reg(p->z) && overlaps(p->z.reg, r); }

bool is_dref_of(const operand &o, int r) {
  return (o.flags & (DREFOBJ | OP_REG)) == (DREFOBJ | OP_REG) && o.reg == r && !o.am;
}

bool reads_plainly(const operand &o, int r) {
  if (!(o.flags & OP_REG)) return false;
  if (!overlaps(o.reg, r)) return false;
  return !is_dref_of(o, r);
}

// Uses of the result may get a record: scalar accesses of a few bytes.
bool foldable_user(const IC *n) {
  int c = code_of(n->typf);
  if (is_floating(c) || c > T_HPOINTER4 || c == T_VOID) return false;
  if ((n->code == IC_MOVE || n->code == IC_PUSH) && n->q2.val.vmax > 4) return false;
  switch (n->code) {
    case IC_MOVE: case IC_ADD: case IC_SUB: case IC_AND: case IC_OR: case IC_EOR: case IC_PUSH:
    case IC_NOT: case IC_CONVERT: case IC_SETRETURN: return true;
    default: return false;
  }
}

struct candidate_scan {
  std::vector<operand *> uses;
  IC *base_free = nullptr;   // freereg of the base register met on the way
  IC *last_use = nullptr;
  bool ok = false;
};

candidate_scan scan_uses(IC *p, int result, int base) {
  candidate_scan s;
  for (IC *n = p->next; n; n = n->next) {
    if (n->code == IC_FREEREG) {
      if (overlaps(n->q1.reg, result)) {
        s.ok = !s.uses.empty();
        return s;
      }
      if (base && overlaps(n->q1.reg, base)) s.base_free = n;
      continue;
    }
    if (n->code == IC_ALLOCREG || n->code == IC_NOP) continue;
    if (ends_block(n)) return s;
    bool used_here = false;
    for (operand *o : {&n->q1, &n->q2, &n->z}) {
      if (is_dref_of(*o, result)) {
        if (!foldable_user(n)) return s;
        s.uses.push_back(o);
        used_here = true;
      } else if (reads_plainly(*o, result) && o != &n->z) {
        return s;
      }
    }
    if (used_here) s.last_use = n;
    if (writes_reg(n, result) || (base && writes_reg(n, base))) return s;
    if (base && s.base_free && used_here) return s;  // the base would be used after its release
  }
  return s;
}

addressing_mode *new_record(int base, int kind_of_pointer, int64_t offset) {
  auto *am = static_cast<addressing_mode *>(mymalloc(sizeof(addressing_mode)));
  *am = addressing_mode{1, base, 0, kind_of_pointer, offset, nullptr};
  return am;
}

bool constant_offset(const IC *p, int64_t &offset) {
  if (!is_const(p->q2)) return false;
  load_constant(&p->q2.val, p->typf);
  // A negative offset would carry into the next bank through Y or X.
  if (p->code == IC_ADD || p->code == IC_SUB)
    offset = code_of(p->typf) == T_NPOINTER ? static_cast<int16_t>(mirrors.vumax) : static_cast<int32_t>(mirrors.vumax);
  else
    offset = mirrors.vmax;
  if (p->code == IC_SUBIFP || p->code == IC_SUB) offset = -offset;
  return offset >= 0 && offset <= 65535;
}

void fold(IC *p) {
  int64_t offset;
  if (!constant_offset(p, offset)) return;
  bool pointer_ic = p->code == IC_ADDI2P || p->code == IC_SUBIFP;
  int ptr = code_of(pointer_ic ? p->typf2 : p->typf);
  if (!is_pointer(ptr) || !is_plain_reg(p->z)) return;
  bool x_result = p->z.reg == R_X && ptr == T_NPOINTER;
  if (p->z.reg < R_ZP0 && !x_result) return;
  int result = p->z.reg;
  bool base_in_zp = is_plain_reg(p->q1) && p->q1.reg >= R_ZP0 && regsize[p->q1.reg] == regsize[result];
  candidate_scan s = scan_uses(p, result, base_in_zp ? p->q1.reg : 0);
  if (!s.ok) return;
  int base = base_in_zp ? p->q1.reg : result;
  for (operand *o : s.uses) {
    o->reg = base;
    o->am = new_record(base, ptr, offset);
  }
  if (base_in_zp) {
    p->code = IC_NOP;
    p->q1 = p->q2 = p->z = operand{};
    return;
  }
  p->code = IC_MOVE;
  if (pointer_ic) p->typf = p->typf2;
  p->typf2 = 0;
  p->q2 = operand{};
  p->q2.val.vmax = op_size(p->typf);
}

}  // namespace

void addressing_mode_pass(IC *first) {
  for (IC *p = first; p; p = p->next) {
    bool pointer_add = p->code == IC_ADDI2P || p->code == IC_SUBIFP;
    // add-int-to-pointer on a pointer's own width became a plain add.
    bool plain_add = (p->code == IC_ADD || p->code == IC_SUB) && is_pointer(code_of(p->typf));
    if (pointer_add || plain_add) fold(p);
  }
}

}  // namespace m65816::cg
