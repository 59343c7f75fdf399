// Printing of types and variables for traces and messages.
#include <cstdio>

#include "machines/target.h"
#include "supp/types.h"

// Writes a type as a phrase by following the chain of nodes from the outside in, for example
// "near-pointer to array [size 10] of char". print_type and print_members call each other for
// parameters and components, and this counter limits how deep that goes. At its initial 0 the
// brackets are printed with nothing between them.
int print_member_depth = 0;

namespace {

struct qualifier_word {
  int bit;
  const char *text;
};
// Printing order of the qualifier words of one type node.
const qualifier_word qualifier_words[] = {
  {Q_CONST, "const "}, {Q_STRINGCONST, "string-const "}, {Q_VOLATILE, "volatile "},
  {Q_BOOL, "bool "},   {Q_UNSIGNED, "unsigned "},
};

const char *register_name(int r) {
  // Negative numbers print the same name as their positive counterpart; numbers outside 1 to MAXR,
  // or without a name, give "?".
  if (r < 0) r = -r;
  return r >= 1 && r <= MAXR && regnames[r] ? regnames[r] : "?";
}

void print_members(FILE *f, const struct_desc *sd) {
  if (!sd || print_member_depth <= 0) return;
  // Uses up one level until the loop ends. Without the limit, a struct that points to itself would
  // recurse forever; with 1, nested structs print empty braces.
  --print_member_depth;
  for (int i = 0; i < sd->count; ++i) {
    const struct_member &m = sd->members[i];
    std::fprintf(f, " %d.:", i);
    if (m.identifier && *m.identifier) std::fprintf(f, " ident: %s; ", m.identifier);
    print_type(f, m.type);
  }
  ++print_member_depth;
}

}  // namespace

void print_type(FILE *f, const type_desc *t) {
  if (!t) {
    std::fprintf(f, "empty type ");
    return;
  }
  for (; t; t = t->next) {
    for (const qualifier_word &q : qualifier_words)
      if (t->flags & q.bit) std::fprintf(f, "%s", q.text);
    if (t->attr) std::fprintf(f, "attr(%s) ", t->attr);
    if (t->reg) std::fprintf(f, "reg(%s) ", register_name(t->reg));
    int code = type_code_of(t->flags);
    if (code == T_FUNCTION) {
      std::fprintf(f, "%s with parameters (", type_code_name(code));
      print_members(f, t->exact);
      std::fprintf(f, ") returning ");
    } else if (is_struct_or_union_code(code)) {
      std::fprintf(f, "%s with components {", type_code_name(code));
      print_members(f, t->exact);
      std::fprintf(f, "} ");
      // Ends the phrase here, so a following node is not printed.
      return;
    } else if (is_pointer_code(code)) {
      std::fprintf(f, "%s to ", type_code_name(code));
    } else if (code == T_ARRAY) {
      std::fprintf(f, "%s [size %ld] of ", type_code_name(code), static_cast<long>(t->size));
    } else if (is_vector_code(code)) {
      std::fprintf(f, "vector [size %ld] of %s", static_cast<long>(vector_length(code)),
                   type_code_name(vector_element(code)));
      return;
    } else {
      std::fprintf(f, "%s", type_code_name(code));
      return;
    }
  }
}

void print_var(FILE *f, const var_desc *v) {
  if (v->identifier && *v->identifier) std::fprintf(f, "ident: %s: ", v->identifier);
  print_type(f, v->vtyp);
}
