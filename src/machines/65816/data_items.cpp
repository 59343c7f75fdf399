// Static data: the head of an object (declarations, section, label), its
// initialized items and its uninitialized space.
#include <cinttypes>
#include "machines/65816/data.h"
#include "machines/65816/float_format.h"
#include "machines/65816/machine.h"
#include "main/diag.h"
#include "supp/const.h"
#include "supp/output.h"

using namespace m65816;

namespace {

bool is_function(const var_desc *v) { return v->vtyp && code_of(v->vtyp->flags) == T_FUNCTION; }
bool in_zero_page(const var_desc *v) { return (target_attributes_of(v) & TA_ZPAGE) != 0; }

// Never written with this target's alignment table (every alignment is 1).
void emit_alignment(FILE *f, const var_desc *v) {
  if (v->vtyp && type_align(v->vtyp) > 1) emit(f, "\talign 1\n");
}

// One line naming the object: `before`, its name, `after`.
void emit_name_line(FILE *f, const char *before, const var_desc *v, const char *after) {
  emit(f, "%s", before);
  emit_object_name(f, v);
  emit(f, "%s", after);
}

// Section, alignment and label of an object defined in this unit.
void defining_head(FILE *f, const var_desc *v) {
  emit_section_line(f, v);
  emit_alignment(f, v);
  emit_name_line(f, "", v, ":\n");
}

void static_head(FILE *f, const var_desc *v) {
  if (is_function(v)) return;  // the prologue is a function's head
  if (in_zero_page(v)) emit_name_line(f, "\tzpage\t", v, "\n");
  defining_head(f, v);
}

void external_head(FILE *f, const var_desc *v) {
  emit_name_line(f, (v->flags & V_NEEDS) ? "\tneeds\t" : "\tglobal\t", v, "\n");
  if (in_zero_page(v)) emit_name_line(f, "\tzpage\t", v, "\n");
  if (v->flags & (V_DEFINED | V_TENTATIVE)) defining_head(f, v);
}

// The data directive of an item of type code `code`.
const char *directive_of(int code) {
  switch (code) {
    case T_CHAR: return "\tdb\t";
    case T_FPOINTER3: case T_HPOINTER3: return "\taddr\t";
    case T_LONG: case T_FLOAT: case T_DOUBLE: case T_LDOUBLE: case T_FPOINTER4: case T_HPOINTER4: return "\tdd\t";
    // 64-bit items keep their whole value in an 8-byte directive.
    case T_LLONG: case T_MAXINT: return "\tdq\t";
    default: return "\tdw\t";
  }
}

}  // namespace

namespace m65816 {

void emit_hex_words(FILE *f, const unsigned char *bytes, int size) {
  for (int i = 0; i + 1 < size; i += 2) emit(f, "%s0x%02x%02x", i ? "," : "", bytes[i + 1], bytes[i]);
}

void emit_address_item(FILE *f, int typf, const var_desc *object, int64_t offset) {
  emit(f, "%s", directive_of(code_of(typf)));
  emit_address_field(f, object, offset);
  emit(f, "\n");
}

void emit_library_reference(FILE *f, const char *name) {
  if (name) emit(f, "\tneeds\t_%s\n", name);
}

}  // namespace m65816

void emit_object_head(FILE *f, var_desc *v) {
  if (!v) ierror(0);
  if (v->storage_class == SC_STATIC) static_head(f, v);
  else if (v->storage_class == SC_EXTERN) external_head(f, v);
}

void emit_data_item(FILE *f, int typf, const const_record *c) {
  if (!c) ierror(0);
  int code = code_of(typf);
  if (is_floating(code) && tgt.ieee) {
    load_constant(c, typf);
    unsigned char bytes[8];
    int size = encode_target_float(mirrors.vdouble, typf, bytes);
    emit(f, "\tdw\t");
    emit_hex_words(f, bytes, size);
    emit(f, "\n");
    return;
  }
  emit(f, "%s", directive_of(code));
  load_constant(c, typf);
  int64_t value = is_floating(code) ? target_float_value(mirrors.vdouble, typf) : mirrors.vmax;
  emit_signed_decimal(f, value);
  emit(f, "\n");
}

void emit_space(FILE *f, int64_t size, const type_desc *) {
  emit(f, "\t%s\t%" PRId64 "\n", tgt.std_syntax ? "space" : "reserve", size);
}
