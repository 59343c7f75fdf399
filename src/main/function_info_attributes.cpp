// Attribute texts of functions (__vattr): every attribute is found by
// substring search in the whole text, so the order of the attributes in the
// text does not matter and one attribute may occur several times.  The text
// is applied again at every declaration of the function, so an entry that
// the record already holds is not added twice.
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "main/diag.h"
#include "main/function_info.h"

namespace {

// Calls `apply(rest)` with the text after every occurrence of `key`.
template <class Apply>
void for_each_attribute(const char *text, const char *key, Apply apply) {
  size_t length = std::strlen(key);
  for (const char *p = std::strstr(text, key); p; p = std::strstr(p + length, key)) apply(p + length);
}

bool starts_number(const char *s, bool allow_sign) {
  if (allow_sign && (*s == '-' || *s == '+')) s++;
  return std::isdigit(static_cast<unsigned char>(*s)) != 0;
}

bool holds_entry(const varlist *list, int count, const var_desc *v, int flags) {
  for (int i = 0; i < count; i++)
    if (list[i].v == v && list[i].flags == flags) return true;
  return false;
}
void note_use(function_info *fi, var_desc *v, int flags) {
  if (!holds_entry(fi->use_list, fi->use_cnt, v, flags)) fi_add_use(fi, v, flags);
}
void note_change(function_info *fi, var_desc *v, int flags) {
  if (!holds_entry(fi->change_list, fi->change_cnt, v, flags)) fi_add_change(fi, v, flags);
}

// The decimal number of a memory class; none is an internal error.
int memory_class(const char *s) {
  s = skip_blanks(s);
  if (!starts_number(s, true)) ierror(0);
  long n = std::strtol(s, nullptr, 10);
  if (n > INT_MAX) n = INT_MAX;
  if (n < INT_MIN) n = INT_MIN;
  return static_cast<int>(n);
}

// An unsigned decimal stack size; none is an internal error.
uint64_t stack_amount(const char *s) {
  s = skip_blanks(s);
  if (!starts_number(s, false)) ierror(0);
  return std::strtoull(s, nullptr, 10);
}

// After a list element: true (and `s` past it) when a separator follows.
bool next_separator(const char *&s) {
  s = skip_blanks(s);
  if (*s != ',' && *s != '/') return false;
  s++;
  return true;
}

// varused(...) / varchanged(...): identifiers of visible variables.  A bad
// element reports and ends the list.
void read_variable_list(function_info *fi, const char *s, bool changes) {
  fi->flags |= changes ? FI_ALL_MODS : FI_ALL_USES;
  do {
    char name[FI_NAME_SIZE];
    s = scan_identifier(skip_blanks(s), name);
    if (!name[0]) {
      error(76);
      return;
    }
    var_desc *v = fi_hook.find_var ? fi_hook.find_var(name) : nullptr;
    if (!v) {
      error(82, name);
      return;
    }
    int type_word = v->vtyp ? v->vtyp->flags : 0;
    if (changes)
      note_change(fi, v, type_word);
    else
      note_use(fi, v, type_word);
  } while (next_separator(s));
}

bool ends_register_name(char c) {
  return c == 0 || std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '/' || c == ')';
}

// regused(...): names of single registers; pairs are written as their halves
// ("a/x"), so pair names are not matched.
void read_register_list(function_info *fi, const char *s) {
  fi->flags |= FI_ALL_REGS;
  do {
    s = skip_blanks(s);
    char name[FI_NAME_SIZE];
    int n = 0;
    for (; !ends_register_name(*s); s++)
      if (n < FI_NAME_SIZE - 1) name[n++] = *s;
    name[n] = 0;
    int r = register_by_name(name, true);
    if (!r) {
      error(220, name);
      return;
    }
    fi->regs_changed |= uint64_t{1} << r;
  } while (next_separator(s));
}

struct flag_attribute {
  const char *text;
  uint64_t flag;
};
constexpr flag_attribute flag_attributes[] = {
    {"noreturn()", FI_NEVER_RETURNS},
    {"alwaysreturn()", FI_ALWAYS_RETURNS},
    {"nosidefx()", FI_NOSIDEFX},
    {"noinline()", FI_NOINLINE},
};

void apply_attribute_text(var_desc *v, const char *text) {
  for_each_attribute(text, "readmem(", [v](const char *s) {
    function_info *fi = fi_of(v);
    note_use(fi, nullptr, memory_class(s));
    fi->flags |= FI_ALL_USES;
  });
  for_each_attribute(text, "writemem(", [v](const char *s) {
    function_info *fi = fi_of(v);
    note_change(fi, nullptr, memory_class(s));
    fi->flags |= FI_ALL_MODS;
  });
  for_each_attribute(text, "varused(", [v](const char *s) { read_variable_list(fi_of(v), s, false); });
  for_each_attribute(text, "varchanged(", [v](const char *s) { read_variable_list(fi_of(v), s, true); });
  for_each_attribute(text, "regused(", [v](const char *s) { read_register_list(fi_of(v), s); });
  for_each_attribute(text, "stack1(", [v](const char *s) {
    function_info *fi = fi_of(v);
    fi->stack1 = stack_amount(s);
    fi->flags |= FI_ALL_STACK;
  });
  for_each_attribute(text, "stack2(", [v](const char *s) {
    function_info *fi = fi_of(v);
    fi->stack2 = stack_amount(s);
    fi->flags |= FI_ALL_STACK;
  });
  for (const flag_attribute &a : flag_attributes)
    if (std::strstr(text, a.text)) fi_of(v)->flags |= a.flag;
}

}  // namespace

// __readsmem/__writesmem put their readmem(n)/writemem(n) into the attribute
// text of the function's type, so that text is read after the __vattr text.
void apply_function_attributes(var_desc *v) {
  if (!v) return;
  if (v->vattr) apply_attribute_text(v, v->vattr);
  if (v->vtyp && v->vtyp->attr) apply_attribute_text(v, v->vtyp->attr);
}
