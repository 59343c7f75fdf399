// Construction and release of the flow graph, block-aware IC edits and the
// reachability marking.
#include <cstdio>
#include <vector>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/flow.h"
#include "supp/ic.h"
#include "supp/memory.h"

// Cuts the IC list into basic blocks, links them by fall-through, branch target and predecessor
// entries, and updates block bounds when ICs are inserted or removed. Construction runs in three
// passes over shared label tables that live only until the graph is done: splitting fills them,
// linking looks targets up in them, and the last pass drops labels by their reference flags.
// Blocks merely point into the global list, so freeing a graph leaves the ICs in place, while
// construction itself edits that list.
flow_state_t flow_state;
flow_hooks flow_hook;

using namespace flow_detail;

namespace flow_detail {

bool tracing() { return debug_mask & 1024; }

bool ends_with_branch(const flowgraph *b) { return b->end && is_branch_code(b->end->code); }
bool ends_with_bra(const flowgraph *b) { return b->end && b->end->code == IC_BRA; }

void add_predecessor(flowgraph *block, flowgraph *pred) {
  auto *e = static_cast<flowlist *>(mymalloc(sizeof(flowlist)));
  *e = flowlist{pred, nullptr};
  flowlist **tail = &block->predecessors;
  while (*tail) tail = &(*tail)->next;
  *tail = e;
}

// Drops one entry only, so a block listed twice, by falling through and by branching to the same
// place, keeps its other entry. An absent entry ends in ierror.
void remove_predecessor(flowgraph *block, flowgraph *pred) {
  for (flowlist **e = &block->predecessors; *e; e = &(*e)->next) {
    if ((*e)->graph != pred) continue;
    flowlist *gone = *e;
    *e = gone->next;
    myfree(gone);
    return;
  }
  ierror(0);
}

void unlink_from_list(IC *p) {
  if (p->prev) p->prev->next = p->next;
  else first_ic = p->next;
  if (p->next) p->next->prev = p->prev;
  else last_ic = p->prev;
  p->prev = p->next = nullptr;
}

void trace_ic(const char *text, const IC *p) {
  std::printf("%s\n", text);
  print_IC(stdout, p);
}

}  // namespace flow_detail

namespace {

// The label tables of one construction, indexed by label number - low.
struct label_tables {
  int low = 0;
  int count = 0;
  int *merged_into = nullptr;        // 0: not merged
  bool *referenced = nullptr;
  flowgraph **block = nullptr;       // block starting at the label
};
label_tables labels;

bool statistics() { return debug_mask & (1024 | 16384); }

bool in_range(int l) { return l >= labels.low && l < labels.low + labels.count; }

// The surviving label of l.
int resolve(int l) {
  if (!in_range(l)) return l;
  // One lookup is enough: labels are merged into the first label of a run, and that one is itself
  // not merged.
  int m = labels.merged_into[l - labels.low];
  return m ? m : l;
}

bool is_referenced(int l) { return in_range(l) && labels.referenced[l - labels.low]; }
void mark_referenced(int l) {
  if (in_range(l)) labels.referenced[l - labels.low] = true;
}

// The range covers every label and branch of the list, so that no lookup
// falls outside the tables (inlined ICs may bring labels of other functions).
void allocate_label_tables() {
  // An empty range is high < low, so the first label or branch sets both ends. Labels 12 and 15
  // give low 12 and count 4, and label 15 uses slot 3.
  int low = 0, high = -1;
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code < IC_LABEL || p->code > IC_BRA) continue;
    if (high < low) low = high = p->typf;
    if (p->typf < low) low = p->typf;
    if (p->typf > high) high = p->typf;
  }
  labels.low = low;
  labels.count = high >= low ? high - low + 1 : 0;
  size_t n = labels.count ? size_t(labels.count) : 1;
  labels.merged_into = static_cast<int *>(mymalloc(n * sizeof(int)));
  labels.referenced = static_cast<bool *>(mymalloc(n * sizeof(bool)));
  labels.block = static_cast<flowgraph **>(mymalloc(n * sizeof(flowgraph *)));
  for (size_t i = 0; i < n; i++) {
    labels.merged_into[i] = 0;
    labels.referenced[i] = false;
    labels.block[i] = nullptr;
  }
}

void release_label_tables() {
  myfree(labels.merged_into);
  myfree(labels.referenced);
  myfree(labels.block);
  labels = label_tables{};
}

int find_return_label() {
  if (!last_ic) return 0;
  if (last_ic->code == IC_LABEL) return last_ic->typf;
  if (last_ic->code == IC_SETRETURN && last_ic->prev && last_ic->prev->code == IC_LABEL) return last_ic->prev->typf;
  return 0;
}

flowgraph *new_block(int index) {
  auto *b = static_cast<flowgraph *>(mymalloc(sizeof(flowgraph)));
  *b = flowgraph{};
  b->index = index;
  return b;
}

void delete_ic(IC *p) {
  unlink_from_list(p);
  free_single_IC(p);
}

// `second` directly follows the label `first`: it disappears into it.
void merge_label(IC *first, IC *second) {
  int l1 = first->typf, l2 = second->typf;
  labels.merged_into[l2 - labels.low] = l1;
  if (flow_state.return_label == l2) flow_state.return_label = l1;
  // A branch seen before the merge has marked l2, so the flag passes to l1; otherwise
  // drop_unreferenced_labels would delete a label still branched to.
  if (is_referenced(l2)) mark_referenced(l1);
  first->marks |= second->marks & IC_LOOP_MARK;
  delete_ic(second);
}

// loop1: block boundaries and label merging; returns the first block.
flowgraph *split_into_blocks() {
  flowgraph *first = nullptr, *cur = nullptr;
  int count = 0;
  IC *open_label = nullptr;   // label with only allocreg/freereg after it
  bool start_new = true;
  IC *next;
  for (IC *p = first_ic; p; p = next) {
    next = p->next;
    if (p->code == IC_LABEL) {
      // The run goes on past allocreg and freereg, so in L3, freereg, L7 the second label
      // disappears and L3 opens one block for both.
      if (open_label) {
        merge_label(open_label, p);
        continue;
      }
      start_new = true;
    }
    if (start_new || !cur) {
      flowgraph *b = new_block(++count);
      b->start = p;
      if (cur) {
        cur->fallthrough = b;
        // Entered even when cur ends with a bra, so a predecessor entry does not prove that
        // control can fall through.
        add_predecessor(b, cur);
      } else {
        first = b;
      }
      cur = b;
      start_new = false;
    }
    cur->end = p;
    if (p->code == IC_LABEL) {
      labels.block[p->typf - labels.low] = cur;
      open_label = p;
    } else if (p->code != IC_ALLOCREG && p->code != IC_FREEREG) {
      open_label = nullptr;
    }
    if (is_branch_code(p->code)) {
      mark_referenced(resolve(p->typf));
      start_new = true;
    }
  }
  if (!first) first = new_block(++count);   // an empty function: one empty block
  flow_state.basic_blocks = count;
  return first;
}

// loop2: branch targets and their predecessor entries.
void link_branches(flowgraph *graph) {
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (!ends_with_branch(b)) continue;
    IC *br = b->end;
    // Splitting is over, so a forward branch to a label merged after it is renamed here as well. A
    // target without a block raises error 353 and leaves branch_target null.
    br->typf = resolve(br->typf);
    flowgraph *t = in_range(br->typf) ? labels.block[br->typf - labels.low] : nullptr;
    if (!t) {
      error(353);
      continue;
    }
    b->branch_target = t;
    add_predecessor(t, b);
  }
}

void rename_predecessor(flowgraph *block, flowgraph *from, flowgraph *to) {
  if (!block) return;
  for (flowlist *e = block->predecessors; e; e = e->next)
    if (e->graph == from) e->graph = to;
}

bool starts_with_unreferenced_label(const flowgraph *b) {
  return b->start && b->start->code == IC_LABEL && !is_referenced(b->start->typf);
}

// The next block, entered only by falling through, joins b.
void absorb_next_block(flowgraph *b) {
  flowgraph *n = b->fallthrough;
  IC *label = n->start;
  // If n holds just its label, b keeps its end, since that label is about to be deleted. Other ICs
  // already follow b in the list and need no move.
  if (n->start != n->end) b->end = n->end;
  b->fallthrough = n->fallthrough;
  b->branch_target = n->branch_target;
  // Only the blocks that n can reach name it.
  rename_predecessor(n->fallthrough, n, b);
  if (n->branch_target != n->fallthrough) rename_predecessor(n->branch_target, n, b);
  if (tracing()) trace_ic("unused label deleted:", label);
  labels.block[label->typf - labels.low] = nullptr;
  delete_ic(label);
  for (flowlist *e = n->predecessors, *next; e; e = next) {
    next = e->next;
    myfree(e);
  }
  myfree(n);
}

// loop3: unreferenced labels go, and blocks they separated are joined.
void drop_unreferenced_labels(flowgraph *graph) {
  // b is tested again after each join, because its new end may be a branch or another unreferenced
  // label may follow.
  for (flowgraph *b = graph; b; b = b->fallthrough)
    while (!ends_with_branch(b) && b->fallthrough && starts_with_unreferenced_label(b->fallthrough))
      absorb_next_block(b);
  // What is left are labels at the very start or after a branch, where blocks are not joined. A
  // block that held just such a label stays in the graph with null start and end.
  for (flowgraph *b = graph; b; b = b->fallthrough)
    if (starts_with_unreferenced_label(b)) remove_IC_from_block(b, b->start);
}

}  // namespace

flowgraph *construct_flowgraph() {
  allocate_label_tables();
  flow_state.return_label = find_return_label();
  if (tracing()) std::printf("construct_flowgraph(): loop1\n");
  flowgraph *graph = split_into_blocks();
  if (statistics()) std::printf("%d basic blocks\n", flow_state.basic_blocks);
  if (tracing()) std::printf("construct_flowgraph(): loop2\n");
  link_branches(graph);
  if (tracing()) std::printf("construct_flowgraph(): loop3\n");
  drop_unreferenced_labels(graph);
  release_label_tables();
  return graph;
}

void free_flowgraph(flowgraph *graph) {
  if (statistics()) std::printf("free_flowgraph()\n");
  while (graph) {
    flowgraph *next = graph->fallthrough;
    for (flowlist *e = graph->predecessors, *n; e; e = n) {
      n = e->next;
      myfree(e);
    }
    bvtype *sets[] = {graph->av_in, graph->av_out, graph->av_gen, graph->av_kill,
                      graph->rd_in, graph->rd_out, graph->rd_gen, graph->rd_kill,
                      graph->ae_in, graph->ae_out, graph->ae_gen, graph->ae_kill,
                      graph->cp_in, graph->cp_out, graph->cp_gen, graph->cp_kill};
    for (bvtype *s : sets) myfree(s);
    if (graph->points_to && flow_hook.free_points_to) flow_hook.free_points_to(graph->points_to);
    myfree(graph);
    graph = next;
  }
}

// Wanted for the side effect on the IC list: construction merges adjacent labels, retargets
// branches and deletes unreferenced labels, and all of that outlasts the discarded graph.
void merge_unreferenced_labels() { free_flowgraph(construct_flowgraph()); }

void insert_IC_into_block(flowgraph *block, IC *after, IC *p) {
  // Both tests must run before the relinking changes start->prev. Passing start->prev as `after`
  // makes p the new start of this block rather than the end of the one before; a null `after` puts
  // p at the head of the whole list.
  bool before_start = block->start && (!after || after == block->start->prev);
  bool after_end = block->start && after == block->end;
  p->prev = after;
  p->next = after ? after->next : first_ic;
  if (p->next) p->next->prev = p;
  else last_ic = p;
  if (after) after->next = p;
  else first_ic = p;
  if (!block->start) {
    block->start = block->end = p;
    return;
  }
  if (before_start) block->start = p;
  if (after_end) block->end = p;
}

void remove_IC_from_block(flowgraph *block, IC *p) {
  if (p->q1.am || p->q2.am || p->z.am) ierror(0);
  if (flow_state.alias_info) {
    myfree(p->change_list);
    myfree(p->use_list);
    p->change_list = p->use_list = nullptr;
    p->change_cnt = p->use_cnt = 0;
  }
  // The bounds move before delete_ic, which clears the links of p and frees it. Removing the sole
  // IC leaves an empty block, so callers must test start.
  if (block->start == p && block->end == p) {
    block->start = block->end = nullptr;
  } else if (block->start == p) {
    block->start = p->next;
  } else if (block->end == p) {
    block->end = p->prev;
  }
  delete_ic(p);
}

// Negates the index of the blocks reachable from the entry; a positive index afterwards means
// dead. If block 1 ends with a bra to block 3 and nothing branches to 2, they become -1 and -3
// while 2 stays 2. The indices must be positive on entry, since the sign also stops the walk at
// visited blocks.
void mark_reachable(flowgraph *graph) {
  std::vector<flowgraph *> todo{graph};
  while (!todo.empty()) {
    flowgraph *b = todo.back();
    todo.pop_back();
    while (b && b->index > 0) {
      b->index = -b->index;
      if (b->branch_target && b->branch_target->index > 0) todo.push_back(b->branch_target);
      if (ends_with_bra(b)) break;
      b = b->fallthrough;
    }
  }
}
