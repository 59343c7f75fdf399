// Initialization of automatic objects: the initializer list becomes moves in
// the current IC list, element by element or as a copy of a const static
// template followed by the run-time elements.
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

int code_of(const type_desc *t) { return type_code_of(t->flags); }
bool is_aggregate(const type_desc *t) {
  int c = code_of(t);
  return c == T_ARRAY || is_struct_or_union_code(c);
}

operand variable_operand(var_desc *v, int64_t offset) {
  operand o{};
  o.flags = OP_VAR;
  o.v = v;
  o.val.vmax = offset;
  return o;
}

operand constant_operand(const const_record &c) {
  operand o{};
  o.flags = OP_CONST;
  o.val = c;
  return o;
}

void append_move(const operand &source, var_desc *v, int64_t offset, const type_desc *t, int64_t size) {
  IC *ic = new_IC();
  ic->code = IC_MOVE;
  ic->typf = t->flags;
  ic->typf2 = static_cast<int>(type_align(t));
  ic->q1 = source;
  ic->q2.val.vmax = size;
  ic->z = variable_operand(v, offset);
  append_ic(ic);
}

// The lowered value of a run-time tree, converted to t when it is scalar.
bool lowered(ExprNode *tree, const type_desc *t, operand *result) {
  if (!init_hooks.lower) return false;
  *result = operand{};
  init_hooks.lower(tree, is_aggregate(t) ? nullptr : t, result);
  return result->flags != 0;
}

void move_tree(ExprNode *tree, var_desc *v, int64_t offset, const type_desc *t) {
  operand value;
  if (lowered(tree, t, &value)) append_move(value, v, offset, t, type_size(t));
}

// ---- element stores -----------------------------------------------------------------

struct store_walk {
  var_desc *v;
  bool runtime_only;  // constant and missing elements produce nothing
};

void store_object(const store_walk &w, const type_desc *t, const InitEntry *list, int64_t offset);

void store_scalar(const store_walk &w, const type_desc *t, const InitEntry *e, int64_t offset) {
  if (e && e->tree) {
    move_tree(e->tree, w.v, offset, t);
    return;
  }
  if (w.runtime_only) return;
  const_record value = e ? e->val : const_record{};
  append_move(constant_operand(value), w.v, offset, t, type_size(t));
}

// One element: a scalar entry, or an aggregate with its sub-list (a
// sub-list holding one whole-object expression is copied in one move).
void store_element(const store_walk &w, const type_desc *t, const InitEntry *e, int64_t offset) {
  if (!is_aggregate(t)) {
    store_scalar(w, t, e, offset);
    return;
  }
  const InitEntry *sub = e ? e->other : nullptr;
  if (sub && sub->idx == INIT_WHOLE_OBJECT && sub->tree) {
    move_tree(sub->tree, w.v, offset, t);
    return;
  }
  store_object(w, t, sub, offset);
}

void store_array(const store_walk &w, const type_desc *t, const InitEntry *list, int64_t offset) {
  const type_desc *et = t->next;
  int64_t es = type_size(et);
  for (int64_t i = 0; i < t->size; ++i) {
    while (list && list->idx < i) list = list->next;
    const InitEntry *e = list && list->idx == i ? list : nullptr;
    if (w.runtime_only && !e && !list) return;  // nothing left to store
    store_element(w, et, e, offset + i * es);
  }
}

const InitEntry *entry_for(const InitEntry **cursor, int member) {
  while (*cursor && (*cursor)->idx < member) *cursor = (*cursor)->next;
  return *cursor && (*cursor)->idx == member ? *cursor : nullptr;
}

void store_bitfields(const store_walk &w, const struct_desc *sd, const member_unit &u, const InitEntry **cursor,
                     int64_t offset) {
  const type_desc *unit_type = sd->members[u.first].type;
  if (!w.runtime_only) append_move(constant_operand(const_record{}), w.v, offset, unit_type, u.size);
  for (int j = u.first; j <= u.last; ++j) {
    const InitEntry *e = entry_for(cursor, j);
    if (!e || (w.runtime_only && !e->tree) || !init_hooks.store_bitfield) continue;
    const struct_member &m = sd->members[j];
    operand value;
    if (e->tree) {
      if (!lowered(e->tree, m.type, &value)) continue;
    } else {
      value = constant_operand(e->val);
    }
    init_hooks.store_bitfield(w.v, offset, unit_type, m.bit_offset, m.bit_width, &value);
  }
}

void store_struct(const store_walk &w, const type_desc *t, const InitEntry *list, int64_t offset) {
  const struct_desc *sd = t->exact;
  if (!sd) return;
  const InitEntry *cursor = list;
  unit_cursor c = first_unit(sd);
  member_unit u;
  while (next_unit(&c, &u)) {
    const struct_member &m = sd->members[u.first];
    if (m.bit_offset >= 0) {
      store_bitfields(w, sd, u, &cursor, offset + u.offset);
      continue;
    }
    if (code_of(m.type) == T_ARRAY && m.type->size == 0) continue;  // flexible array member
    store_element(w, m.type, entry_for(&cursor, u.first), offset + u.offset);
  }
}

void store_union(const store_walk &w, const type_desc *t, const InitEntry *list, int64_t offset) {
  const struct_desc *sd = t->exact;
  if (!sd || sd->count == 0) return;
  int member = list && list->idx >= 0 && list->idx < sd->count ? static_cast<int>(list->idx) : 0;
  store_element(w, sd->members[member].type, list && list->idx == member ? list : nullptr, offset);
}

void store_object(const store_walk &w, const type_desc *t, const InitEntry *list, int64_t offset) {
  switch (code_of(t)) {
    case T_ARRAY: store_array(w, t, list, offset); break;
    case T_STRUCT: store_struct(w, t, list, offset); break;
    case T_UNION: store_union(w, t, list, offset); break;
    default: store_scalar(w, t, list, offset);
  }
}

// ---- templates ------------------------------------------------------------------------

// Deep copy of the constant part of a list (run-time elements are left out).
InitEntry *constant_copy(const InitEntry *list) {
  InitEntry *head = nullptr, **tail = &head;
  for (; list; list = list->next) {
    if (list->tree) continue;
    auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
    *e = *list;
    e->other = constant_copy(list->other);
    e->next = nullptr;
    *tail = e;
    tail = &e->next;
  }
  return head;
}

// A variable of the current block, like a string literal's: the function's
// static data includes it, and cross-module mode and inline copies keep it
// with the function's other variables.
var_desc *make_template(var_desc *v) {
  type_desc *type = clone_typ(v->vtyp);
  type->flags |= Q_CONST;
  var_desc *t = add_var("", type, SC_STATIC, constant_copy(v->clist));
  t->flags |= V_DEFINED;
  return t;
}

int64_t runtime_size(const type_desc *t, const InitEntry *list);

int64_t runtime_size_of_entry(const type_desc *t, const InitEntry *e) {
  if (!is_aggregate(t)) return e->tree ? type_size(t) : 0;
  return runtime_size(t, e->other);
}

// Total size of the run-time elements of a list.
int64_t runtime_size(const type_desc *t, const InitEntry *list) {
  int64_t total = 0;
  int c = code_of(t);
  for (const InitEntry *e = list; e; e = e->next) {
    if (e->idx == INIT_WHOLE_OBJECT) return type_size(t);
    const type_desc *et = nullptr;
    if (c == T_ARRAY) et = t->next;
    else if (is_struct_or_union_code(c) && t->exact && e->idx >= 0 && e->idx < t->exact->count)
      et = t->exact->members[e->idx].type;
    if (et) total += runtime_size_of_entry(et, e);
  }
  return total;
}

int64_t highest_index(const InitEntry *list) {
  int64_t high = -1;
  for (; list; list = list->next) high = list->idx > high ? list->idx : high;
  return high;
}

void init_aggregate(var_desc *v) {
  const type_desc *t = v->vtyp;
  int64_t size = type_size(t), runtime = runtime_size(t, v->clist);
  bool by_elements = size <= clist_copy_stack || (runtime != 0 && size / runtime < 3);
  if (by_elements) {
    store_object({v, false}, t, v->clist, 0);
    return;
  }
  var_desc *tmpl = make_template(v);
  append_move(variable_operand(tmpl, 0), v, 0, t, size);
  if (runtime != 0) store_object({v, true}, t, v->clist, 0);
}

// The declaration placed an array without a size in the frame before its
// initializer gave it one: the frame takes the rest of its slot.
void complete_frame_slot(var_desc *v) {
  int64_t end = v->offset + type_size(v->vtyp), placed = frame_offset(v->nesting);
  if (v->offset >= 0 && placed < end && init_hooks.grow_frame) init_hooks.grow_frame(v, end - placed);
}

}  // namespace

void init_automatic(var_desc *v) {
  if (!v || !v->clist || !v->vtyp) return;
  type_desc *t = v->vtyp;
  if (code_of(t) == T_ARRAY) {
    if (t->size == 0) t->size = highest_index(v->clist) + 1;
    complete_frame_slot(v);
  }
  InitEntry *list = v->clist;
  bool single = list->tree && (list->idx == INIT_RUNTIME || list->idx == INIT_WHOLE_OBJECT || !is_aggregate(t));
  if (single) {
    move_tree(list->tree, v, 0, t);
  } else if (!is_aggregate(t)) {
    append_move(constant_operand(list->val), v, 0, t, type_size(t));
  } else {
    init_aggregate(v);
  }
}

