// The operand field of the address of a static or external object, shared by
// address items in data and by instruction operands.
#include <cinttypes>
#include "machines/65816/data.h"
#include "machines/65816/machine.h"
#include "main/diag.h"
#include "supp/output.h"

using namespace m65816;

namespace {

// Functions are always reached through far pointers; data objects are near
// when their type or the near threshold says so.
bool is_near_object(const var_desc *v) {
  if (v->vtyp && code_of(v->vtyp->flags) == T_FUNCTION) return false;
  return pointer_kind_of_object(v, 1) == T_NPOINTER;
}

}  // namespace

namespace m65816 {

void emit_address_field(FILE *f, const var_desc *object, int64_t offset, bool in_bank_expression) {
  if (!object || (object->storage_class != SC_STATIC && object->storage_class != SC_EXTERN)) ierror(0);
  if (!in_bank_expression && !is_near_object(object)) emit(f, ">");
  if (offset != 0) emit(f, "%" PRId64 "+", offset);
  emit_object_name(f, object);
}

}  // namespace m65816
