// Range checks: a chain of case comparisons with consecutive values that all
// branch to one label becomes one subtraction, one unsigned comparison and
// one branch.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace simplify_detail;

namespace {

// The chain of "compare x,#c; beq L" pairs starting at p.
struct case_chain {
  std::vector<IC *> compares;
  std::vector<int64_t> values;
  int label = 0;
  bool one_target = true;
};

// A match needs a compare without a result operand in z, a left side that is neither constant nor
// volatile, and a beq directly behind it. With first given, type and left operand must match too,
// because one subtraction will stand for the whole chain.
bool case_compare(const IC *p, const IC *first) {
  if (p->code != IC_COMPARE || p->z.flags || !is_integer_code(type_code_of(p->typf))) return false;
  if (!is_plain_constant(p->q2) || !p->q1.flags || is_plain_constant(p->q1) || ic_is_volatile(p)) return false;
  if (p->next == nullptr || p->next->code != IC_BEQ) return false;
  return !first || (p->typf == first->typf && same_operand(&p->q1, &first->q1));
}

int64_t case_value(const IC *p) {
  host_constant c = read_constant_as(p->q2.val, p->typf);
  return (p->typf & Q_UNSIGNED) ? int64_t(c.u) : c.s;
}

case_chain chain_at(IC *p) {
  case_chain c;
  if (!case_compare(p, nullptr)) return c;
  c.label = p->next->typf;
  // case_compare has already found q->next non-null, so the step over the pair is valid and may
  // end on null.
  for (IC *q = p; q && case_compare(q, p); q = q->next->next) {
    c.compares.push_back(q);
    c.values.push_back(case_value(q));
    if (q->next->typf != c.label) c.one_target = false;
  }
  return c;
}

// Consecutive distinct values: the chain's density is 1.
bool dense(std::vector<int64_t> v) {
  std::sort(v.begin(), v.end());
  // Duplicates fail as well: 3, 3, 4 stops at the second 3.
  for (size_t i = 1; i < v.size(); i++)
    if (v[i] != v[i - 1] + 1) return false;
  return true;
}

IC *new_ic(int code, int typf, const IC *model) {
  IC *p = new_IC();
  p->code = code;
  p->typf = typf;
  p->line = model->line;
  p->file = model->file;
  return p;
}

void replace_chain(const case_chain &c) {
  IC *first = c.compares.front();
  int typf = first->typf & ~(Q_VOLATILE | Q_CONST);
  // Cases 3, 4 and 5 become t = x - 3 and an unsigned test t <= 2. An x of 2 wraps round to the
  // largest unsigned value, so values below the range fail the same single test.
  int64_t low = *std::min_element(c.values.begin(), c.values.end());
  int64_t high = *std::max_element(c.values.begin(), c.values.end());
  operand t{};
  t.flags = OP_VAR;
  t.v = new_temporary(typf, nullptr);
  IC *sub = new_ic(IC_SUB, typf, first);
  sub->q1 = first->q1;
  sub->q2.flags = OP_CONST;
  sub->q2.val = integer_constant(uint64_t(low), typf);
  sub->z = t;
  IC *cmp = new_ic(IC_COMPARE, typf | Q_UNSIGNED, first);
  cmp->q1 = t;
  cmp->q2.flags = OP_CONST;
  cmp->q2.val = integer_constant(uint64_t(high - low), typf | Q_UNSIGNED);
  IC *ble = new_ic(IC_BLE, c.label, first);
  insert_before(first, sub);
  insert_after(sub, cmp);
  insert_after(cmp, ble);
  // The branch is reached through q->next, so it has to go before its compare.
  for (IC *q : c.compares) {
    delete_ic(q->next);
    delete_ic(q);
  }
}

}  // namespace

bool range_check_conversion() {
  if (multiple_ccs) ierror(0);
  bool changed = false;
  for (IC *p = first_ic; p; p = p->next) {
    case_chain c = chain_at(p);
    // A rejected chain is tried again from its later compares: 1, 5, 6, 7 is not dense from 1, but
    // 5, 6, 7 is converted.
    if (c.compares.size() < 2 || !c.one_target || !dense(c.values)) continue;
    if (tracing()) std::printf("converting cases to range-check\n");
    // replace_chain deletes the first compare, so its predecessor is kept to find the new code
    // again.
    IC *before = c.compares.front()->prev;
    replace_chain(c);
    changed = true;
    p = before ? before->next : first_ic;  // the new sub
  }
  return changed;
}
