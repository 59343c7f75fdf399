// Target attributes of objects and the section chosen by "#pragma section".
#include <cstdio>
#include <cstring>
#include "machines/65816/machine.h"
#include "supp/memory.h"

const char *const target_attribute_names[TARGET_ATTRIBUTE_COUNT] = {"__interrupt", "__zpage", "__nocpr"};

namespace m65816 {

// The declaration code records the target-attribute keywords in tattr.
int target_attributes_of(const var_desc *v) { return v ? v->tattr : 0; }

}  // namespace m65816

using namespace m65816;

// Objects declared while a section is chosen get it as attribute text, which
// the section line of the object then names.
void attach_pragma_section(var_desc *v) {
  const char *section = current_pragma_section();
  if (!v || !section) return;
  if (v->storage_class != SC_STATIC && v->storage_class != SC_EXTERN) return;
  size_t old_len = v->vattr ? std::strlen(v->vattr) : 0;
  size_t size = old_len + std::strlen(section) + sizeof "section(\"\");";
  char *text = static_cast<char *>(mymalloc(size));
  std::snprintf(text, size, "%ssection(\"%s\");", v->vattr ? v->vattr : "", section);
  myfree(v->vattr);
  v->vattr = text;
}
