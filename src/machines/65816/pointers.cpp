// Pointer kinds: the kind of a pointer to a type, the kind of an object's
// address, and the kinds of the pointer levels of a declared type.
#include <cstring>
#include "machines/65816/machine.h"
#include "main/diag.h"

using namespace m65816;

namespace {

bool has_attr(const char *text, const char *name) { return text && std::strstr(text, name); }

int far_kind() { return tgt.ptr24 ? T_FPOINTER3 : T_FPOINTER4; }
int huge_kind() { return tgt.ptr24 ? T_HPOINTER3 : T_HPOINTER4; }

struct attr_kind {
  const char *name;
  int (*kind)();
};

int near_kind() { return T_NPOINTER; }
int far3_kind() { return T_FPOINTER3; }
int huge3_kind() { return T_HPOINTER3; }
int far4_kind() { return T_FPOINTER4; }
int huge4_kind() { return T_HPOINTER4; }

// Attributes of the pointed-to type: the first match in this order decides.
constexpr attr_kind target_attributes[] = {
    {"huge4", huge4_kind}, {"far4", far4_kind}, {"huge3", huge3_kind}, {"far3", far3_kind},
    {"near", near_kind},   {"huged", huge_kind}, {"fard", far_kind},
};

// Attributes of a pointer type itself: the last match in this order wins.
constexpr attr_kind pointer_attributes[] = {
    {"near", near_kind}, {"far3", far3_kind}, {"huge3", huge3_kind}, {"far4", far4_kind},
    {"huge4", huge4_kind}, {"fard", far_kind}, {"huged", huge_kind},
};

const type_desc *skip_arrays(const type_desc *t) {
  while (t && code_of(t->flags) == T_ARRAY) t = t->next;
  return t;
}

// Kind chosen by an attribute of the pointed-to type, 0 when none applies.
int attribute_kind(const type_desc *t) {
  for (const attr_kind &a : target_attributes)
    if (has_attr(t->attr, a.name)) return a.kind();
  return 0;
}

int model_kind() {
  switch (tgt.model) {
    case MODEL_TINY: return T_NPOINTER;
    case MODEL_HUGE: return huge_kind();
    default: return far_kind();
  }
}

// Const objects (or arrays of const elements) stay far with no-near-const.
bool is_const_object(const type_desc *t) {
  for (; t; t = code_of(t->flags) == T_ARRAY ? t->next : nullptr)
    if (t->flags & Q_CONST) return true;
  return false;
}

bool placed_near_by_size(const var_desc *v) {
  if (tgt.near_threshold == 0) return false;
  if (v->storage_class != SC_STATIC && v->storage_class != SC_EXTERN) return false;
  if (tgt.no_near_const && is_const_object(v->vtyp)) return false;
  int64_t size = type_size(v->vtyp);
  return size >= 1 && size <= tgt.near_threshold;
}

}  // namespace

int pointer_kind_of_type(const type_desc *t) {
  if (!t) ierror(0);
  t = skip_arrays(t);
  if (!t) ierror(0);
  if (int kind = attribute_kind(t)) return kind;
  if (code_of(t->flags) == T_FUNCTION) return far_kind();
  return model_kind();
}

int pointer_kind_of_object(const var_desc *v, int use_threshold) {
  if (!v || !v->vtyp) ierror(0);
  const type_desc *element = skip_arrays(v->vtyp);
  if (element && attribute_kind(element)) return attribute_kind(element);
  if (use_threshold && placed_near_by_size(v)) return T_NPOINTER;
  return pointer_kind_of_type(v->vtyp);
}

// Near sections lie in bank 0 between the I/O area and the end of the bank.
constexpr int64_t NEAR_AREA_START = 0x4300;
constexpr int64_t BANK_SIZE = 0x10000;

int64_t static_object_limit(const var_desc *v) {
  if (pointer_kind_of_object(v, 1) == T_NPOINTER) return BANK_SIZE - NEAR_AREA_START;
  return target_max_object_size;
}

void resolve_pointer_kinds(type_desc *t) {
  for (; t; t = t->next) {
    if (!is_pointer(code_of(t->flags))) continue;
    int kind = pointer_kind_of_type(t->next);
    for (const attr_kind &a : pointer_attributes)
      if (has_attr(t->attr, a.name)) kind = a.kind();
    t->flags = (t->flags & ~TYPE_MASK) | kind;
  }
}
