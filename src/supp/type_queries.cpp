// Queries on types for the optimizer and the code generator: volatility,
// argument sizes, and the inverse of the target's character map.
#include <cstring>

#include "machines/target.h"
#include "main/diag.h"
#include "supp/ic.h"
#include "supp/types.h"

// ---- volatility ---------------------------------------------------------------

bool operand_is_volatile(const operand *o) {
  if (!o->flags) return false;
  if ((o->flags & DREFOBJ) && (o->dtyp & (Q_VOLATILE | Q_PVOLATILE))) return true;
  if (!(o->flags & OP_VAR) || !o->v || !o->v->vtyp) return false;
  const type_desc *t = o->v->vtyp;
  if (o->v->reg == 0 && (t->flags & Q_VOLATILE)) return true;
  return is_pointer_code(type_code_of(t->flags)) && t->next && (t->next->flags & Q_VOLATILE);
}

namespace {

// Does typf2 hold a type word (rather than an alignment) for this code?
bool typf2_is_type(int code) {
  return code == IC_CONVERT || code == IC_LSL || code == IC_LSR || code == IC_ADDRESS ||
         (code >= IC_ADDI2P && code <= IC_SUBPFP);
}

}  // namespace

bool ic_is_volatile(const IC *p) {
  if (operand_is_volatile(&p->q1) || operand_is_volatile(&p->q2) || operand_is_volatile(&p->z)) return true;
  if (p->code >= IC_LABEL && p->code <= IC_BRA) return false;  // typf is a label number
  if (p->typf & Q_VOLATILE) return true;
  return typf2_is_type(p->code) && (p->typf2 & Q_VOLATILE);
}

// ---- argument size -------------------------------------------------------------

namespace {

int64_t round_up(int64_t v, int64_t a) { return a > 1 ? (v + a - 1) / a * a : v; }

// The back end returns a value through memory when it names no return
// register for a non-void type.
bool returns_through_memory(const type_desc *rt) {
  return rt && type_code_of(rt->flags) != T_VOID && return_register(rt) == 0;
}

}  // namespace

int64_t function_argument_size(const type_desc *t) {
  if (!t) return 0;
  arg_state state{0, 0};
  int64_t size = 0;
  const type_desc *rt = t->next;
  if (returns_through_memory(rt)) {
    type_desc pointer{};
    pointer.flags = pointer_kind_of_type(rt);
    pointer.next = const_cast<type_desc *>(rt);
    if (!argument_register(&state, &pointer, 0, t)) size += type_size(&pointer);
  }
  const struct_desc *params = t->exact;
  int count = params ? params->count : 0;
  for (int i = 0; i < count; ++i) {
    const type_desc *pt = params->members[i].type;
    if (!pt) ierror(0);
    if (type_code_of(pt->flags) == T_VOID) {
      if (i == count - 1) break;  // the end mark of a prototype without `...`
      ierror(0);
    }
    if (argument_register(&state, pt, 0, t)) continue;
    size = round_up(size + type_size(pt), align_arguments);
  }
  return size;
}

// ---- inverse character map ---------------------------------------------------

namespace {

unsigned char inverse_map[256];
bool inverse_built = false;

void build_inverse_map() {
  std::memset(inverse_map, 0, sizeof inverse_map);
  for (int h = 0; h < 256; ++h) {
    int t = target_char(h) & 0xff;
    if (inverse_map[t] == 0) inverse_map[t] = static_cast<unsigned char>(h);
  }
  inverse_built = true;
}

}  // namespace

int host_char(int target_code) {
  if (!inverse_built) build_inverse_map();
  return inverse_map[target_code & 0xff];
}

void convert_to_host_text(char *s) {
  for (; *s; ++s) *s = static_cast<char>(host_char(static_cast<unsigned char>(*s)));
}

void reset_inverse_char_map() { inverse_built = false; }
