// Liveness of the allocation candidates over the flow graph.  The candidates
// are automatic variables whose address is never taken, so only the
// operands that name them read or write them; calls and dereferences never
// reach them.  The sets go into the blocks' av_in, av_out, av_gen and
// av_kill (released with the graph).
#include <cstring>
#include <vector>

#include "opt/av.h"
#include "opt/flow.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/memory.h"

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

int candidate_bit(const live_sets &l, const operand &o) {
  if (!(o.flags & OP_VAR) || (o.flags & OP_REG) || !o.v) return -1;
  int i = variable_index(o.v);
  return i >= 0 && i < l.rows ? i : -1;
}

void note_read(flowgraph *b, int bit) {
  if (bit >= 0 && !bvtest(b->av_kill, size_t(bit))) bvset(b->av_gen, size_t(bit));
}

// A write of the whole variable ends its life; a dereference reads the
// pointer, a partial write keeps the rest of the old value.
void note_target(flowgraph *b, const live_sets &l, const operand &z) {
  int bit = candidate_bit(l, z);
  if (bit < 0) return;
  if ((z.flags & (DREFOBJ | VARADR)) || z.val.vmax != 0) {
    note_read(b, bit);
    return;
  }
  bvset(b->av_kill, size_t(bit));
}

void local_sets(flowgraph *b, const live_sets &l) {
  b->av_gen = new_set(l);
  b->av_kill = new_set(l);
  b->av_in = new_set(l);
  b->av_out = new_set(l);
  if (!b->start) return;
  for (IC *p = b->start;; p = p->next) {
    note_read(b, candidate_bit(l, p->q1));
    note_read(b, candidate_bit(l, p->q2));
    note_target(b, l, p->z);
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
  std::vector<flowgraph *> blocks;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    release_sets(b);
    local_sets(b, l);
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
