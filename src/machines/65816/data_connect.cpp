// Hands the data operations of the code generator to the front end's static
// data walk, and the unit's label counter to the constant pool.
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "machines/65816/data.h"

using namespace m65816;

namespace {

void address_item(FILE *f, int typf, var_desc *object, int64_t offset) {
  emit_address_item(f, typf, object, offset);
}

void library_reference(const char *name) { emit_library_reference(data_output, name); }

}  // namespace

void connect_data_emission() {
  data_emission.object_head = emit_object_head;
  data_emission.data_item = emit_data_item;
  data_emission.address_item = address_item;
  data_emission.space = emit_space;
  // An object that is only declared gets the external part of its head.
  data_emission.external_declaration = emit_object_head;
  data_emission.reference = library_reference;
  pool_label_source = new_label;
}
