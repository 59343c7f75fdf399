// The loop structure the allocator works with: the weight of every block
// (uses inside a loop count LOOP_WEIGHT times, or once with -size) and the
// loop regions that get an allocation of their own.
#include <algorithm>
#include <unordered_map>

#include "main/settings.h"
#include "opt/flow.h"
#include "opt/loop.h"
#include "opt/regs_alloc.h"
#include "supp/ic.h"

namespace regs_detail {

namespace {

using positions = std::unordered_map<const flowgraph *, int>;

positions block_positions(const alloc_state &s) {
  positions pos;
  for (size_t i = 0; i < s.blocks.size(); i++) pos[s.blocks[i]] = int(i);
  return pos;
}

// A predecessor reaches the head through its final branch or by falling
// through into it.
bool enters(const flowgraph *p, const flowgraph *head) {
  if (p->end && is_branch_code(p->end->code) && p->branch_target == head) return true;
  return p->fallthrough == head && !(p->end && p->end->code == IC_BRA);
}

// Position of the last block of the loop headed by block i (the highest
// predecessor at or after it), or -1.
int loop_end(const alloc_state &s, const positions &pos, int i) {
  const flowgraph *head = s.blocks[size_t(i)];
  if (head->loop_last && pos.count(head->loop_last)) return pos.at(head->loop_last);
  int last = -1;
  for (const flowlist *e = head->predecessors; e; e = e->next) {
    auto it = pos.find(e->graph);
    if (it != pos.end() && it->second >= i && enters(e->graph, head)) last = std::max(last, it->second);
  }
  return last;
}

// The block through which every entry from outside reaches the loop: the
// inserted header, or the one predecessor from outside when it falls
// through into the head.
int loop_entry(const alloc_state &s, const positions &pos, int head, int last) {
  if (head == 0) return -1;
  const flowgraph *before = s.blocks[size_t(head - 1)];
  if (before->index == LOOP_HEADER_INDEX) return head - 1;
  int outside = 0;
  for (const flowlist *e = s.blocks[size_t(head)]->predecessors; e; e = e->next) {
    auto it = pos.find(e->graph);
    if (it == pos.end() || it->second < head || it->second > last) outside++;
  }
  if (outside != 1 || !enters(before, s.blocks[size_t(head)]) || before->branch_target == s.blocks[size_t(head)])
    return -1;
  return head - 1;
}

// No block of the range but the head is entered from outside it.
bool single_entry(const alloc_state &s, const positions &pos, int head, int last) {
  for (int i = head + 1; i <= last; i++)
    for (const flowlist *e = s.blocks[size_t(i)]->predecessors; e; e = e->next) {
      auto it = pos.find(e->graph);
      if (it == pos.end() || it->second < head || it->second > last) return false;
    }
  return true;
}

}  // namespace

void compute_weights(alloc_state &s) {
  s.weight.assign(s.blocks.size(), 1);
  if (opt_size) return;
  positions pos = block_positions(s);
  for (int i = 0; i < int(s.blocks.size()); i++) {
    int last = loop_end(s, pos, i);
    for (int k = i; k <= last; k++) s.weight[size_t(k)] = LOOP_WEIGHT;
  }
}

std::vector<region> loop_regions(const alloc_state &s) {
  std::vector<region> out;
  positions pos = block_positions(s);
  for (int i = 0; i < int(s.blocks.size()); i++) {
    int last = loop_end(s, pos, i);
    if (last < 0 || !single_entry(s, pos, i, last)) continue;
    int entry = loop_entry(s, pos, i, last);
    if (entry < 0) continue;
    // The footer takes the stores of the loop's exits out of the loop.
    if (last + 1 < int(s.blocks.size()) && s.blocks[size_t(last + 1)]->index == LOOP_FOOTER_INDEX) last++;
    out.push_back(region{entry, last});
  }
  return out;
}

}  // namespace regs_detail
