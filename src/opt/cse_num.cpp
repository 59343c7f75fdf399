// Numbering of the expressions of the current IC list: identical
// expressions share a number; per variable the expressions that read it, and
// the expression-set printer.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/cse.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

// Gives equal expressions in the IC list one common number and records which variables each number
// reads, so that a write can be turned into the set of numbers it makes stale. num_exp runs five
// loops that build on each other: collect, sort, merge equal neighbours, pick a representative per
// number, fill the sets. The results live in cse_state and in each IC's expindex. They describe
// the list as it was when numbered, and release_expression_tables frees the tables but leaves
// expindex alone.
cse_state_t cse_state;

namespace {

bool tracing() { return debug_mask & 1024; }
bool statistics() { return debug_mask & (1024 | 16384); }

bool is_commutative(int code) {
  return code == IC_OR || code == IC_EOR || code == IC_AND || code == IC_ADD || code == IC_MUL;
}

// The operands of a commutative IC in canonical order, so that a + b and
// b + a are one expression.
void canonical_order(IC *p) {
  if (!is_commutative(p->code) || !p->q2.flags) return;
  // The greater operand goes first. With equal flags, variables of index 3 and 5 end up as 5, 3
  // whichever way they were written. The IC itself is edited, before sorting, so the comparison
  // needs no special case for commutative codes.
  if (compare_operands(&p->q1, &p->q2, p->typf) >= 0) return;
  std::swap(p->q1, p->q2);  // the addressing-mode records go with them
}

bvtype *new_expression_set() {
  // With no expressions esize is 0, and one word is still allocated and cleared.
  size_t bytes = cse_state.esize ? cse_state.esize : sizeof(bvtype);
  auto *s = static_cast<bvtype *>(mymalloc(bytes));
  std::fill(s, s + bytes / sizeof(bvtype), bvtype(0));
  return s;
}

std::vector<IC *> loop1_number() {
  if (tracing()) std::printf("num_exp loop1\n");
  std::vector<IC *> found;
  for (IC *p = first_ic; p; p = p->next) {
    // ICs that compute no numbered expression keep -1, which later loops and the data-flow code
    // test for. The others get provisional numbers in list order.
    p->expindex = -1;
    if (!is_expression(p)) continue;
    canonical_order(p);
    p->expindex = int(found.size());
    found.push_back(p);
  }
  return found;
}

void loop2_sort(std::vector<IC *> &table) {
  if (tracing()) std::printf("num_exp loop2\n");
  cse_state.ecount = int(table.size());
  // Rounded up to whole words: 33 expressions take 2 words, so esize is 8. It must be set before
  // any expression set is allocated.
  cse_state.esize = bvsize(table.size());
  if (statistics())
    std::printf("%lu expressions, esize=%lu\nsorting expressions\n", static_cast<unsigned long>(cse_state.ecount),
                static_cast<unsigned long>(cse_state.esize));
  for (IC *p : table)
    if (!p) ierror(0);
  std::sort(table.begin(), table.end(), [](const IC *a, const IC *b) { return compare_expressions(a, b) < 0; });
}

void loop3_share_numbers(const std::vector<IC *> &sorted) {
  if (tracing()) std::printf("renumbering expressions\nnum_exp loop3\n");
  // Sorting made equal expressions neighbours, and the left one already has its final number, so a
  // whole run takes the number of its first member. Equal ICs numbered 4, 1, 7 all become 4; 1 and
  // 7 stay unused while ecount still covers them.
  for (size_t i = 1; i < sorted.size(); i++)
    if (compare_expressions(sorted[i], sorted[i - 1]) == 0) sorted[i]->expindex = sorted[i - 1]->expindex;
}

// Every number maps to the last IC in list order that carries it.
void loop4_representatives() {
  if (tracing()) std::printf("re-sorting expressions\nnum_exp loop4\n");
  size_t entries = cse_state.ecount ? size_t(cse_state.ecount) : 1;
  cse_state.elist = static_cast<IC **>(mymalloc(entries * sizeof(IC *)));
  // Numbers lost in merging keep a null entry, so readers of elist have to check for it.
  std::fill(cse_state.elist, cse_state.elist + entries, nullptr);
  for (IC *p = first_ic; p; p = p->next)
    if (p->expindex >= 0) cse_state.elist[p->expindex] = p;
}

void enter_bit(int bit, int e) {
  if (bit >= 0 && bit < cse_state.var_bits) bvset(cse_state.ev[bit], size_t(e));
}

void enter_operand(const operand &o, int e) {
  if (!(o.flags & OP_VAR) || !o.v) return;
  // Taking a variable's address does not read its value, so a write to the variable leaves such an
  // operand valid. A dereference reads both the pointer, entered here, and the object behind it,
  // which has its own bit below.
  if (!(o.flags & VARADR) || (o.flags & DREFOBJ)) enter_bit(variable_index(o.v), e);
  if (is_dref_var(o)) enter_bit(entry_bit(o.v, DREFOBJ), e);
}

// The fixed sets by the kinds of the variables read.
void enter_fixed(const var_desc *v, int flags, int e) {
  // These coarse sets serve writes to variables that have no bit of their own. One expression can
  // enter several: a static variable at nesting 0 counts as global and as static.
  if (flags & DREFOBJ) bvset(cse_state.dref_exps, size_t(e));
  if (v->storage_class == SC_EXTERN || v->nesting == 0) bvset(cse_state.global_exps, size_t(e));
  if (v->storage_class == SC_STATIC) bvset(cse_state.static_exps, size_t(e));
  if (v->flags & V_ADDRESS_TAKEN) bvset(cse_state.address_exps, size_t(e));
}

// An expression reads its operands and everything its use list names (the
// objects a dereference may reach among them).
void enter_expression(const IC *p) {
  int e = p->expindex;
  enter_operand(p->q1, e);
  enter_operand(p->q2, e);
  for (int i = 0; i < p->use_cnt; i++) {
    const varlist &u = p->use_list[i];
    if (!u.v) continue;
    enter_bit(entry_bit(u.v, u.flags), e);
    enter_fixed(u.v, u.flags, e);
  }
  for (const operand *o : {&p->q1, &p->q2})
    if ((o->flags & OP_VAR) && o->v && (!(o->flags & VARADR) || (o->flags & DREFOBJ)))
      enter_fixed(o->v, o->flags & DREFOBJ, e);
  // Catches dereferences whose operand is not a variable, such as a constant address, which the
  // loop above skips.
  if ((p->q1.flags & DREFOBJ) || (p->q2.flags & DREFOBJ)) bvset(cse_state.dref_exps, size_t(e));
}

void loop5_variable_sets() {
  if (tracing()) std::printf("num_exp loop5\n");
  cse_state.var_bits = av_state.var_count;
  size_t entries = cse_state.var_bits ? size_t(cse_state.var_bits) : 1;
  cse_state.ev = static_cast<bvtype **>(mymalloc(entries * sizeof(bvtype *)));
  for (int i = 0; i < cse_state.var_bits; i++) cse_state.ev[i] = new_expression_set();
  cse_state.global_exps = new_expression_set();
  cse_state.static_exps = new_expression_set();
  cse_state.address_exps = new_expression_set();
  cse_state.dref_exps = new_expression_set();
  // IC_ADDRESS expressions enter no set, so add_killed_expressions never reports them as stale.
  for (IC *p = first_ic; p; p = p->next)
    if (p->expindex >= 0 && p->code != IC_ADDRESS) enter_expression(p);
  if (debug_mask & 16384)
    std::printf("num_exp heapsize=%lu\n",
                static_cast<unsigned long>(size_t(cse_state.ecount) * sizeof(IC *) +
                                           size_t(cse_state.var_bits + 4) * cse_state.esize));
}

}  // namespace

void num_exp() {
  // Frees the previous tables first, while var_bits still gives the length of the old ev array.
  release_expression_tables();
  if (tracing()) std::printf("numerating expressions\n");
  std::vector<IC *> table = loop1_number();
  loop2_sort(table);
  loop3_share_numbers(table);
  loop4_representatives();
  loop5_variable_sets();
}

void release_expression_tables() {
  for (int i = 0; i < cse_state.var_bits; i++) myfree(cse_state.ev[i]);
  myfree(cse_state.ev);
  myfree(cse_state.elist);
  for (bvtype *s : {cse_state.global_exps, cse_state.static_exps, cse_state.address_exps, cse_state.dref_exps}) myfree(s);
  // Resetting pointers and counts lets a second release find nothing left to free, and makes
  // add_killed_expressions and the printer see that no tables exist.
  cse_state = cse_state_t{};
}

void add_killed_expressions(bvtype *set, var_desc *v, int flags) {
  if (!v || !cse_state.ev) return;
  int bit = entry_bit(v, flags);
  // A numbered variable has an exact set of readers, so the coarse sets are not needed. Otherwise
  // the sets of all kinds that fit the variable are united, which may kill too much but keeps
  // readers of the same kind from staying available.
  if (bit >= 0 && bit < cse_state.var_bits) {
    bvunite(set, cse_state.ev[bit], cse_state.esize);
    return;
  }
  // A variable outside the numbering: every expression that may read it.
  if (flags & DREFOBJ) bvunite(set, cse_state.dref_exps, cse_state.esize);
  if (v->storage_class == SC_EXTERN || v->nesting == 0) bvunite(set, cse_state.global_exps, cse_state.esize);
  if (v->storage_class == SC_STATIC) bvunite(set, cse_state.static_exps, cse_state.esize);
  if (v->flags & V_ADDRESS_TAKEN) bvunite(set, cse_state.address_exps, cse_state.esize);
}

void print_expression_set(FILE *f, const bvtype *set) {
  if (!set || !cse_state.elist) {
    std::fprintf(f, "available expressions not available\n");
    return;
  }
  for (int i = 0; i < cse_state.ecount; i++) {
    const IC *p = cse_state.elist[i];
    // Skips unused numbers as well as absent ones, since sets that started with all bits on can
    // still contain numbers no IC carries.
    if (!p || !bvtest(set, size_t(i))) continue;
    std::fprintf(f, "%3d,%3d: ", p->expindex, i);
    print_IC(f, p);
  }
}
