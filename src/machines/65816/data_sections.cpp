// Object names and section lines.  Every object and function gets a section
// of its own, so that the linker can drop whatever nothing references.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include "machines/65816/data.h"
#include "machines/65816/machine.h"
#include "main/diag.h"
#include "supp/output.h"

using namespace m65816;

namespace {

// Chooses and writes the section line of an object or function, and spells its name for the
// assembler. The zero-page attribute is tested first, then a section named in an attribute, and
// only then is a section built from kind, distance, name and label. Static objects are known by
// their label number, kept in the offset field, and others by their escaped identifier. Nothing
// here keeps state between calls; text goes straight to the given stream.
constexpr const char ZPAGE_SECTION_LINE[] = "\tsection\tzpage,\"adrwz\"\n";
constexpr const char SECTION_ATTRIBUTE[] = "section(";

// Kind and attributes of an object's own section.
struct section_kind {
  const char *kind;
  const char *attributes;
};
constexpr section_kind TEXT_SECTION = {"text", "acrx"};
constexpr section_kind ZPAGE_SECTION = {"zpage", "adrwz"};
constexpr section_kind RODATA_SECTION = {"rodata", "adr"};
constexpr section_kind DATA_SECTION = {"data", "adrw"};
constexpr section_kind BSS_SECTION = {"bss", "aurw"};

bool is_function(const var_desc *v) { return v->vtyp && code_of(v->vtyp->flags) == T_FUNCTION; }

// Const objects, arrays of const elements and string literals.
bool is_const_object(const var_desc *v) { return v->vtyp && type_is_constant(v->vtyp); }

// The 3-byte and 4-byte forms of a pointer kind share one name; any other kind is an internal
// error.
const char *distance_name(int pointer_kind) {
  switch (pointer_kind) {
    case T_NPOINTER: return "near";
    case T_FPOINTER3: case T_FPOINTER4: return "far";
    case T_HPOINTER3: case T_HPOINTER4: return "huge";
    default: ierror(0);
  }
}

// The order of the tests decides: functions leave first, and the zero-page case comes before the
// initializer is looked at.
section_kind kind_of(const var_desc *v, int pointer_kind) {
  if (is_function(v)) return TEXT_SECTION;
  if (tgt.model == MODEL_TINY && tgt.iigs && v->storage_class == SC_STATIC && pointer_kind == T_NPOINTER)
    return ZPAGE_SECTION;
  // Tested before constness, so a const object without an initializer lands in bss, not rodata.
  if (!v->clist) return BSS_SECTION;
  if (is_const_object(v) && !tgt.const_in_data) return RODATA_SECTION;
  return DATA_SECTION;
}

// The text after "section(" of the object's attributes (or, failing them, of
// its type), nullptr when neither chooses a section.
const char *chosen_section(const var_desc *v) {
  // The object's own text comes first; the type's is used when the object's is absent or has no
  // section in it.
  const char *texts[] = {v->vattr, v->vtyp ? v->vtyp->attr : nullptr};
  for (const char *text : texts) {
    const char *at = text ? std::strstr(text, SECTION_ATTRIBUTE) : nullptr;
    // The size of the array counts its terminating null, hence the 1. For "section(foo)" the
    // result points at "foo)", and emit_chosen_section cuts it at the parenthesis.
    if (at) return at + sizeof SECTION_ATTRIBUTE - 1;
  }
  return nullptr;
}

void emit_chosen_section(FILE *f, const char *name) {
  size_t length = std::strcspn(name, ")");
  emit(f, "\tsection\t%.*s\n", static_cast<int>(length), name);
}

void emit_own_section(FILE *f, const var_desc *v) {
  int pointer_kind = is_function(v) ? T_FPOINTER4 : pointer_kind_of_object(v, 1);
  section_kind s = kind_of(v, pointer_kind);
  // The label number keeps static objects of the same name in separate sections. An initialized,
  // writable far static x with label 12 gets DONTMERGE_data.far.x.12.
  int64_t label = v->storage_class == SC_STATIC ? v->offset : 0;
  emit(f, "\tsection\t\"DONTMERGE_%s.%s.%s.%" PRId64 "\",\"%s\"\n", s.kind, distance_name(pointer_kind),
       assembler_name(v->identifier).c_str(), label, s.attributes);
}

bool symbol_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character of a universal character name at `p` (a backslash), and its
// length; 0 when `p` starts none.
size_t universal_character(const char *p, uint32_t *value) {
  if (p[0] != '\\' || (p[1] != 'u' && p[1] != 'U')) return 0;
  size_t digits = p[1] == 'u' ? 4 : 8;
  uint32_t v = 0;
  for (size_t i = 0; i < digits; i++) {
    // The terminating null is no hex digit, so a name cut short returns 0 before anything past its
    // end is read.
    int d = hex_digit(p[2 + i]);
    if (d < 0) return 0;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  *value = v;
  return 2 + digits;
}

}  // namespace

namespace m65816 {

std::string assembler_name(const char *identifier) {
  std::string out;
  if (!identifier) return out;
  char buffer[16];
  for (const char *p = identifier; *p;) {
    uint32_t value;
    if (size_t length = universal_character(p, &value)) {
      if (value > 0xffff) std::snprintf(buffer, sizeof buffer, ".U%08" PRIx32, value);
      else std::snprintf(buffer, sizeof buffer, ".u%04" PRIx32, value);
      out += buffer;
      p += length;
    } else if (symbol_character(*p)) {
      out += *p++;
    } else {
      // The cast keeps a byte above 127 from being sign-extended, so 0xc3 gives .xc3. A backslash
      // that starts no universal character name ends up here as .x5c.
      std::snprintf(buffer, sizeof buffer, ".x%02x", static_cast<unsigned char>(*p++));
      out += buffer;
    }
  }
  return out;
}

void emit_object_name(FILE *f, const var_desc *v) {
  if (v->storage_class == SC_STATIC)
    emit(f, "l%" PRId64, v->offset);
  else
    emit(f, "_%s", assembler_name(v->identifier).c_str());
}

void emit_section_line(FILE *f, const var_desc *v) {
  if (!v) ierror(0);
  if (target_attributes_of(v) & TA_ZPAGE) {
    emit(f, "%s", ZPAGE_SECTION_LINE);
  } else if (const char *name = chosen_section(v)) {
    emit_chosen_section(f, name);
  } else {
    emit_own_section(f, v);
  }
}

}  // namespace m65816
