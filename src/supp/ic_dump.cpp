// Textual form of ICs for the ic1/ic2 dumps and the debug traces.
#include <cstdio>

#include "machines/target.h"
#include "main/diag.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace {

// Writes ICs as readable text, one line each, without changing them. print_ic_list follows the
// next links and gives each IC to print_IC, which chooses between the label, branch and operation
// forms, sends the operands through print_dump_operand and ends with the extras and marks. The
// type word handed down with an operand decides how a constant in it is printed, so the choice
// between typf and typf2 matters. A code out of range or a broken back link is an internal error.
const char *register_name(int r) {
  // A negative number is printed as the register of its absolute value, so -3 and 3 give the same
  // name. Numbers outside 1..MAXR and registers without a name give a question mark.
  if (r < 0) r = -r;
  return r >= 1 && r <= MAXR && regnames[r] ? regnames[r] : "?";
}

void print_type_word_name(FILE *f, int typf) {
  int code = type_code_of(typf);
  if (is_vector_code(code)) std::fprintf(f, "%s%d ", type_code_name(vector_element(code)), vector_length(code));
  else std::fprintf(f, "%s ", type_code_name(code));
}

// "unsigned " or nothing, then the type name (used after from/shift-type/ptype).
void print_signedness_and_name(FILE *f, int typf) {
  std::fprintf(f, "%s%s", (typf & Q_UNSIGNED) ? "unsigned " : "", type_code_name(type_code_of(typf)));
}

// These three predicates tell which operands are described by typf2. For IC_ADDI2P the pointers q1
// and z take typf2 and the integer q2 takes typf; for IC_SUBPFP both sources take typf2 and the
// result typf. The range tests rely on codes 81 to 83 staying consecutive.
bool uses_typf2_for_q1(int c) { return c == IC_CONVERT || c == IC_ADDRESS || (c >= IC_ADDI2P && c <= IC_SUBPFP); }
bool uses_typf2_for_q2(int c) { return c == IC_LSL || c == IC_LSR || c == IC_SUBPFP; }
bool uses_typf2_for_z(int c) { return c == IC_ADDRESS || c == IC_ADDI2P || c == IC_SUBIFP; }

void print_dump_operand(FILE *f, const operand &o, int typf) {
  if (o.am) std::fprintf(f, "[tgt-addressing-mode]");
  else print_operand(f, &o, typf);
}

void print_variable_part(FILE *f, const operand *o) {
  const var_desc *v = o->v;
  if (!v) ierror(0);
  // Offset, place and name follow each other: byte 2 of an automatic variable x with frame offset
  // 4 prints as 2+4(FP)(x).
  std::fprintf(f, "%ld", static_cast<long>(o->val.vmax));
  if (o->flags & OP_REG) {
    std::fprintf(f, "%s", register_name(o->reg));
  } else if (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) {
    std::fprintf(f, "+%ld(FP)", static_cast<long>(v->offset));
  } else if (v->storage_class == SC_STATIC) {
    std::fprintf(f, "+L%ld", static_cast<long>(v->offset));
  } else {
    std::fprintf(f, "+_%s", v->identifier ? v->identifier : "");
  }
  // Without an identifier or alternative name the descriptor's address is printed, which still
  // tells nameless variables apart within one run.
  if (v->identifier && *v->identifier) std::fprintf(f, "(%s)", v->identifier);
  else if (v->alt_name && *v->alt_name) std::fprintf(f, "(%s)", v->alt_name);
  else std::fprintf(f, "(%p)", static_cast<const void *>(v));
  if (v->reg) std::fprintf(f, ":%s", register_name(v->reg));
}

void print_extras(FILE *f, const IC *p) {
  int c = p->code;
  // For these codes q2.val holds a byte count even when q2.flags is 0, in which case print_IC
  // prints no second operand.
  if (c == IC_MOVE || c == IC_CALL || c == IC_PUSH || c == IC_POP)
    std::fprintf(f, " size=%ld", static_cast<long>(p->q2.val.vmax));
  if ((c == IC_SAVEREGS || c == IC_RESTOREREGS) && p->q1.reg != 0) std::fprintf(f, " except %s", register_name(p->q1.reg));
  if (c == IC_CONVERT) {
    std::fprintf(f, " from ");
    print_signedness_and_name(f, p->typf2);
  }
  if (c == IC_LSL || c == IC_LSR) {
    std::fprintf(f, " shift-type ");
    print_signedness_and_name(f, p->typf2);
  }
  if (c == IC_ADDRESS || (c >= IC_ADDI2P && c <= IC_SUBPFP)) {
    std::fprintf(f, " ptype=");
    print_signedness_and_name(f, p->typf2);
  }
  if ((c == IC_MOVE || c == IC_PUSH) && p->typf2 != 0) std::fprintf(f, " align=%d", p->typf2);
  if (c == IC_CALL) {
    std::fprintf(f, " =>");
    if (p->call_cnt == 0 || !p->call_list) std::fprintf(f, "(unknown)");
    for (int i = 0; i < p->call_cnt && p->call_list; ++i) {
      const var_desc *v = p->call_list[i].v;
      std::fprintf(f, " %s", v && v->identifier ? v->identifier : "");
    }
  }
}

void print_marks(FILE *f, const IC *p) {
  if ((p->marks & IC_LOOP_MARK) && p->code == IC_LABEL) std::fprintf(f, " (while-loop)");
  if ((p->marks & IC_LOOP_MARK) && p->code == IC_BRA) std::fprintf(f, " (to-loop-test)");
  if (p->marks & EFF_IC) std::fprintf(f, " (eff_ic)");
}

}  // namespace

void print_operand(FILE *f, const operand *o, int typf) {
  if (o->flags & DREFOBJ) {
    std::fprintf(f, "([");
    if (o->dtyp & Q_CONST) std::fprintf(f, "const ");
    if (o->dtyp & Q_VOLATILE) std::fprintf(f, "volatile ");
    if (o->dtyp & Q_PVOLATILE) std::fprintf(f, "pvolatile ");
    std::fprintf(f, "%s]", type_code_name(type_code_of(o->dtyp)));
    // From here the access type replaces the caller's type, so a constant used as an address is
    // printed in the type of dtyp.
    typf = o->dtyp;
  }
  if (o->flags & VARADR) std::fprintf(f, "#");
  // Tested before OP_REG because a variable living in a register has both flags, and
  // print_variable_part prints that register itself.
  if (o->flags & OP_VAR) {
    print_variable_part(f, o);
  } else if (o->flags & OP_REG) {
    std::fprintf(f, "%s", register_name(o->reg));
  }
  if (o->flags & OP_CONST) {
    std::fprintf(f, "#");
    print_constant(f, &o->val, typf);
  }
  if (o->flags & OP_SCRATCH) std::fprintf(f, "[S]");
  if (o->flags & DREFOBJ) std::fprintf(f, ")");
}

void print_IC(FILE *f, const IC *p) {
  if (p->code < 0 || p->code > LAST_IC_CODE) ierror(0);
  if (p->next && p->next->prev != p) ierror(0);
  int c = p->code;
  if (c == IC_LABEL) {
    std::fprintf(f, "L%d", p->typf);
  } else if (is_branch_code(c)) {
    std::fprintf(f, "\t%s L%d", ic_names[c], p->typf);
    if (p->q1.flags) {
      std::fprintf(f, ",");
      print_dump_operand(f, p->q1, p->typf2);
    }
  } else {
    std::fprintf(f, "\t%s ", ic_names[c]);
    if (p->typf & Q_VOLATILE) std::fprintf(f, "volatile ");
    if (p->typf & Q_CONST) std::fprintf(f, "const ");
    if (p->typf & Q_UNSIGNED) std::fprintf(f, "unsigned ");
    if (p->typf & Q_BOOL) std::fprintf(f, "bool ");
    print_type_word_name(f, p->typf);
    if (p->q1.flags) print_dump_operand(f, p->q1, uses_typf2_for_q1(c) ? p->typf2 : p->typf);
    if (p->q2.flags) {
      std::fprintf(f, ",");
      print_dump_operand(f, p->q2, uses_typf2_for_q2(c) ? p->typf2 : p->typf);
    }
    if (p->z.flags) {
      std::fprintf(f, "->");
      print_dump_operand(f, p->z, uses_typf2_for_z(c) ? p->typf2 : p->typf);
    }
    print_extras(f, p);
  }
  print_marks(f, p);
  std::fprintf(f, "\n");
}

void print_ic_list(FILE *f, const IC *first) {
  for (const IC *p = first; p; p = p->next) print_IC(f, p);
}
