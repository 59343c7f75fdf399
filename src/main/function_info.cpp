// function_info records: creation, freeing, list entries, and the dump.
#include "main/function_info.h"

#include <cctype>
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "supp/memory.h"

// Keeps what is known about a function in one heap record hung on its variable. fi_of creates the
// record through new_fi on first need, the fi_add functions extend its three lists through
// append_entry, print_fi writes it out, and free_fi releases it with what it owns. The scanning
// helpers cut names out of attribute texts; variables are then looked up through fi_hook, which
// also supplies the freeing of variable lists.
function_info_hooks fi_hook{find_visible_var, find_ext_var, free_var};

function_info *new_fi() {
  auto *fi = static_cast<function_info *>(mymalloc(sizeof(function_info)));
  *fi = function_info{};
  fi->inline_size = -1;
  return fi;
}

void free_fi(function_info *fi) {
  if (!fi) return;
  // inline_end gets no call of its own because it points into this list.
  free_IC(fi->inline_code);
  free_IC(fi->saved_ics);
  if (fi_hook.free_var_list) {
    fi_hook.free_var_list(fi->local_statics);
    fi_hook.free_var_list(fi->saved_vars);
  }
  myfree(fi->call_list);
  myfree(fi->use_list);
  myfree(fi->change_list);
  myfree(fi->inline_asm);
  myfree(fi);
}

function_info *fi_of(var_desc *v) {
  if (!v->fi) v->fi = new_fi();
  return v->fi;
}

namespace {

// Lists grow to the next power of two, so that appending stays linear while
// the record holds only the count.
void append_entry(varlist *&list, int32_t &count, var_desc *v, int flags) {
  // Capacity is derived from the count alone: counts 0, 1, 2 and 4 reallocate to 1, 2, 4 and 8
  // entries, while count 3 still fits in 4. Changing a count elsewhere would break this. The array
  // may move, so pointers into a list do not survive an append.
  if (count == 0 || (count & (count - 1)) == 0) {
    size_t capacity = count == 0 ? 1 : 2 * static_cast<size_t>(count);
    list = static_cast<varlist *>(myrealloc(list, capacity * sizeof(varlist)));
  }
  list[count++] = varlist{v, flags};
}

}  // namespace

void fi_add_call(function_info *fi, var_desc *v, int flags) { append_entry(fi->call_list, fi->call_cnt, v, flags); }
void fi_add_use(function_info *fi, var_desc *v, int flags) { append_entry(fi->use_list, fi->use_cnt, v, flags); }
void fi_add_change(function_info *fi, var_desc *v, int flags) {
  append_entry(fi->change_list, fi->change_cnt, v, flags);
}

// ---- texts -----------------------------------------------------------------------------
const char *skip_blanks(const char *s) {
  while (std::isspace(static_cast<unsigned char>(*s))) s++;
  return s;
}

const char *scan_identifier(const char *s, char name[FI_NAME_SIZE]) {
  int n = 0;
  if (std::isalpha(static_cast<unsigned char>(*s)) || *s == '_') {
    while (std::isalnum(static_cast<unsigned char>(*s)) || *s == '_') {
      // Characters beyond the limit are dropped but still passed over, so the caller resumes after
      // the whole identifier. For "9ab" nothing is consumed and the name is empty.
      if (n < FI_NAME_SIZE - 1) name[n++] = *s;
      s++;
    }
  }
  name[n] = 0;
  return s;
}

// Numbering starts at 1, which leaves 0 free to mean that no register matched.
int register_by_name(const char *name, bool skip_pairs) {
  for (int r = 1; r <= MAXR; r++) {
    int halves[2];
    if (skip_pairs && register_pair_halves(r, halves)) continue;
    if (regnames[r] && std::strcmp(regnames[r], name) == 0) return r;
  }
  return 0;
}

// ---- dump -------------------------------------------------------------------------------
namespace {

void print_list(FILE *f, const char *title, const varlist *list, int count) {
  std::fprintf(f, " %s:\n", title);
  for (int i = 0; i < count; i++) {
    // Entries for a memory class have no variable and print as unknown, with the class in the
    // flags.
    const var_desc *v = list[i].v;
    std::fprintf(f, "  %s(%p), flags=%d\n", v ? v->identifier : "<unknown>", static_cast<const void *>(v),
                 list[i].flags);
  }
}

// Completeness lines in dump order.
struct completeness_line {
  uint64_t flag;
  const char *text;
};
constexpr completeness_line completeness_lines[] = {
    {FI_ALL_CALLS, " all calls have been evaluated\n"},
    {FI_ALL_USES, " all uses have been evaluated\n"},
    {FI_ALL_MODS, " all changes have been evaluated\n"},
    {FI_ALL_REGS, " all reg-changes have been evaluated\n"},
};

constexpr completeness_line behaviour_lines[] = {
    {FI_NEVER_RETURNS, " never returns\n"},
    {FI_ALWAYS_RETURNS, " always returns\n"},
    {FI_NOSIDEFX, " no side effects\n"},
};

void print_changed_registers(FILE *f, uint64_t regs) {
  for (int r = 1; r <= MAXR; r++)
    if (regs & (uint64_t{1} << r)) std::fprintf(f, "  %s\n", regnames[r] ? regnames[r] : "?");
}

}  // namespace

void print_fi(FILE *f, const function_info *fi) {
  std::fprintf(f, "function_info:\n");
  if (fi->inline_code) {
    std::fprintf(f, " inline_code:\n");
    print_ic_list(f, fi->inline_code);
  }
  if (fi->inline_asm) std::fprintf(f, " inline_asm:\n%s\n", fi->inline_asm);
  for (const completeness_line &l : completeness_lines) {
    if (!(fi->flags & l.flag)) continue;
    std::fputs(l.text, f);
    // The registers belong directly under their completeness line; a set of 0x6 lists registers 1
    // and 2.
    if (l.flag == FI_ALL_REGS) print_changed_registers(f, fi->regs_changed);
  }
  print_list(f, "call_list", fi->call_list, fi->call_cnt);
  print_list(f, "use_list", fi->use_list, fi->use_cnt);
  print_list(f, "change_list", fi->change_list, fi->change_cnt);
  if (fi->flags & FI_ALL_STACK) {
    std::fprintf(f, "stack1: %llu\n", static_cast<unsigned long long>(fi->stack1));
    std::fprintf(f, "stack2: %llu\n", static_cast<unsigned long long>(fi->stack2));
  }
  for (const completeness_line &l : behaviour_lines)
    if (fi->flags & l.flag) std::fputs(l.text, f);
}
