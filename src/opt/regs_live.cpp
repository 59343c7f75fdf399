// Liveness of the allocation candidates over the flow graph.  An IC reads a
// candidate through its source operands, the pointer of a dereference and
// the entries of its use list (calls and dereferences that may reach a
// static, external or address-taken variable); it kills a candidate only
// by writing the whole variable as its target.  Static and external
// candidates are live where the function returns.  The sets go into the
// blocks' av_in, av_out, av_gen and av_kill (released with the graph).
#include <cstring>
#include <vector>

#include "opt/av.h"
#include "opt/flow.h"
#include "opt/regs.h"
#include "opt/regs_alloc.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace regs_detail {

namespace {

struct live_sets {
  size_t bytes = 0;
  int rows = 0;
};

bvtype *new_set(const live_sets &l) {
  auto *s = static_cast<bvtype *>(mymalloc(l.bytes));
  std::memset(s, 0, l.bytes);
  return s;
}

int row_of(const var_desc *v, int rows) {
  if (!v) return -1;
  int i = variable_index(v);
  return i >= 0 && i < rows ? i : -1;
}

// A write of the whole variable ends its life; a dereference reads the
// pointer, a partial write keeps the rest of the old value.
bool whole_write(const IC *p) {
  const operand &z = p->z;
  if ((z.flags & (DREFOBJ | VARADR)) || z.val.vmax != 0 || !z.v->vtyp) return false;
  int64_t size = type_size(z.v->vtyp);
  if (p->code == IC_MOVE) return p->q2.val.vmax == size;
  int code = type_code_of(access_type(p, 2));
  return code >= 1 && code <= MAX_TYPE && sizetab[code] == size;
}

template <class F>
void for_each_read(const IC *p, int rows, F &&read) {
  for (const operand *o : {&p->q1, &p->q2}) {
    if (!(o->flags & OP_VAR) || (o->flags & VARADR)) continue;
    if (p->code == IC_ADDRESS && o == &p->q1) continue;
    read(row_of(o->v, rows));
  }
  if ((p->z.flags & OP_VAR) && !(p->z.flags & VARADR) && !whole_write(p)) read(row_of(p->z.v, rows));
  for (int k = 0; k < p->use_cnt; k++)
    if (p->use_list[k].flags == 0) read(row_of(p->use_list[k].v, rows));
}

int killed_row(const IC *p, int rows) {
  if (!(p->z.flags & OP_VAR) || !whole_write(p)) return -1;
  return row_of(p->z.v, rows);
}

void local_sets(flowgraph *b, const live_sets &l) {
  b->av_gen = new_set(l);
  b->av_kill = new_set(l);
  b->av_in = new_set(l);
  b->av_out = new_set(l);
  if (!b->start) return;
  for (IC *p = b->start;; p = p->next) {
    for_each_read(p, l.rows, [b](int row) {
      if (row >= 0 && !bvtest(b->av_kill, size_t(row))) bvset(b->av_gen, size_t(row));
    });
    int k = killed_row(p, l.rows);
    if (k >= 0) bvset(b->av_kill, size_t(k));
    if (p == b->end) break;
  }
}

void release_sets(flowgraph *b) {
  bvtype **sets[] = {&b->av_in, &b->av_out, &b->av_gen, &b->av_kill};
  for (bvtype **s : sets) {
    myfree(*s);
    *s = nullptr;
  }
}

}  // namespace

int candidate_of_operand(const operand &o, int rows) {
  if (!(o.flags & OP_VAR) || !o.v) return -1;
  return row_of(o.v, rows);
}

void live_step_back(const IC *p, bvtype *live, int rows) {
  int k = killed_row(p, rows);
  if (k >= 0) bvclear(live, size_t(k));
  for_each_read(p, rows, [live](int row) {
    if (row >= 0) bvset(live, size_t(row));
  });
}

std::vector<flowgraph *> successors(const flowgraph *b) {
  std::vector<flowgraph *> out;
  if (b->end && is_branch_code(b->end->code) && b->branch_target) out.push_back(b->branch_target);
  if (!(b->end && b->end->code == IC_BRA) && b->fallthrough) out.push_back(b->fallthrough);
  return out;
}

void candidate_liveness(flowgraph *graph, int rows) {
  live_sets l;
  l.rows = rows;
  l.bytes = bvsize(size_t(rows > 0 ? rows : 1));
  std::vector<bvtype> at_exit(l.bytes / sizeof(bvtype));
  for (int i = 0; i < rows; i++) {
    const var_desc *v = av_state.vilist[i];
    if (v && (v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN)) bvset(at_exit.data(), size_t(i));
  }
  std::vector<flowgraph *> blocks;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    release_sets(b);
    local_sets(b, l);
    if (successors(b).empty()) std::memcpy(b->av_out, at_exit.data(), l.bytes);
    blocks.push_back(b);
  }
  std::vector<bvtype> next(l.bytes / sizeof(bvtype));
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
      flowgraph *b = *it;
      for (flowgraph *s : successors(b)) bvunite(b->av_out, s->av_in, l.bytes);
      std::memcpy(next.data(), b->av_out, l.bytes);
      bvdiff(next.data(), b->av_kill, l.bytes);
      bvunite(next.data(), b->av_gen, l.bytes);
      if (!bvcmp(next.data(), b->av_in, l.bytes)) {
        std::memcpy(b->av_in, next.data(), l.bytes);
        changed = true;
      }
    }
  }
}

}  // namespace regs_detail
