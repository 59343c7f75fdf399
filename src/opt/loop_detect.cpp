// Loop detection, loop headers and loop footers.
//
// A loop is a range of consecutive blocks from a head to a last block, one
// of which branches back to the head, that no branch from outside enters
// except at the head.  The head records the last block in loop_last.
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "frontend/declaration_symbols.h"
#include "main/diag.h"
#include "opt/loop.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/memory.h"

using namespace loop_detail;

namespace {

constexpr int MSG_WEIRD_CODE = 175;

// List positions of the blocks (indices may repeat or be negative once
// headers and footers are in the graph).
struct detect_state {
  std::unordered_map<const flowgraph *, int> position;
};
detect_state detect;

void number_positions(flowgraph *graph) {
  detect.position.clear();
  int n = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) detect.position[b] = n++;
}

int pos(const flowgraph *b) {
  auto it = detect.position.find(b);
  return it == detect.position.end() ? -1 : it->second;
}

bool ends_with_branch(const flowgraph *b) { return b->end && is_branch_code(b->end->code); }
bool ends_with_bra(const flowgraph *b) { return b->end && b->end->code == IC_BRA; }

// The predecessor that closes the loop at h: the last one in list order at or
// after h that really continues in h.
flowgraph *candidate_end(flowgraph *h) {
  flowgraph *best = nullptr;
  for (flowlist *e = h->predecessors; e; e = e->next) {
    flowgraph *p = e->graph;
    if (!p || pos(p) < pos(h)) continue;
    if (p->branch_target != h && (ends_with_bra(p) || p->fallthrough != h)) continue;
    if (!best || pos(p) > pos(best)) best = p;
  }
  return best;
}

bool inside(const flowgraph *b, int first, int last) {
  int p = pos(b);
  return p >= first && p <= last;
}

void warn_weird_code() {
  if (!opt_state.warn_weird_code) return;
  opt_state.warn_weird_code = false;
  error(MSG_WEIRD_CODE);
}

bool starts_with_return_label(const flowgraph *b) {
  return flow_state.return_label && b->start && b->start->code == IC_LABEL &&
         b->start->typf == flow_state.return_label;
}

// No block after the head is entered from outside the range.
bool entered_only_at_head(flowgraph *h, flowgraph *last) {
  int first = pos(h), end = pos(last);
  for (flowgraph *b = h->fallthrough; b && pos(b) <= end; b = b->fallthrough) {
    for (flowlist *e = b->predecessors; e; e = e->next) {
      if (!e->graph || inside(e->graph, first, end)) continue;
      if (pos(e->graph) < first) warn_weird_code();
      return false;
    }
  }
  return true;
}

// Every branch of the range has a block, and (mode 1) every branch that
// leaves the range goes to the block after it or to the return label.
bool exits_allowed(flowgraph *h, flowgraph *last, int mode) {
  int first = pos(h), end = pos(last);
  for (flowgraph *b = h;; b = b->fallthrough) {
    if (ends_with_branch(b)) {
      flowgraph *t = b->branch_target;
      if (!t) return false;
      if (mode == 1 && !inside(t, first, end)) {
        if (tracing()) std::printf("jump out of loop\n");
        if (t != last->fallthrough) {
          if (tracing()) std::printf("no break\n");
          if (!starts_with_return_label(t)) {
            if (tracing()) std::printf("no return\n");
            return false;
          }
        }
      }
    }
    if (b == last) return true;
  }
}

IC *new_label_ic(int label, const IC *near) {
  IC *p = new_IC();
  p->code = IC_LABEL;
  p->typf = label;
  if (near) {
    p->line = near->line;
    p->file = near->file;
  }
  return p;
}

flowgraph *new_block(int index) {
  auto *b = static_cast<flowgraph *>(mymalloc(sizeof(flowgraph)));
  *b = flowgraph{};
  b->index = index;
  return b;
}

void push_predecessor(flowgraph *block, flowgraph *pred) {
  auto *e = static_cast<flowlist *>(mymalloc(sizeof(flowlist)));
  *e = flowlist{pred, block->predecessors};
  block->predecessors = e;
}

void append_predecessor(flowgraph *block, flowgraph *pred) {
  auto *e = static_cast<flowlist *>(mymalloc(sizeof(flowlist)));
  *e = flowlist{pred, nullptr};
  flowlist **tail = &block->predecessors;
  while (*tail) tail = &(*tail)->next;
  *tail = e;
}

bool has_predecessor(const flowgraph *block, const flowgraph *pred) {
  for (const flowlist *e = block->predecessors; e; e = e->next)
    if (e->graph == pred) return true;
  return false;
}

// The blocks from h to last in list order.
std::unordered_set<const flowgraph *> loop_blocks(flowgraph *h, flowgraph *last) {
  std::unordered_set<const flowgraph *> s;
  for (flowgraph *b = h; b; b = b->fallthrough) {
    s.insert(b);
    if (b == last) break;
  }
  return s;
}

// Points the final branch of b at the new block.
void retarget(flowgraph *b, flowgraph *to) {
  if (!ends_with_branch(b)) ierror(0);
  b->end->typf = to->start->typf;
  b->branch_target = to;
}

void insert_header(flowgraph *&graph, flowgraph *prev, flowgraph *h) {
  if (tracing()) std::printf("must insert loop-header before block %d\n", h->index);
  auto range = loop_blocks(h, h->loop_last);
  flowgraph *header = new_block(LOOP_HEADER_INDEX);
  insert_IC_into_block(header, h->start->prev, new_label_ic(new_label(), h->start));
  header->fallthrough = h;
  if (prev) prev->fallthrough = header;
  else graph = header;
  // Entries from outside go to the header; h keeps those of the loop.
  flowlist *keep = nullptr, **keep_tail = &keep;
  for (flowlist *e = h->predecessors, *next; e; e = next) {
    next = e->next;
    e->next = nullptr;
    if (e->graph && range.count(e->graph)) {
      *keep_tail = e;
      keep_tail = &e->next;
      continue;
    }
    if (e->graph && e->graph->branch_target == h) retarget(e->graph, header);
    flowlist **tail = &header->predecessors;
    while (*tail) tail = &(*tail)->next;
    *tail = e;
  }
  h->predecessors = keep;
  if (prev && !has_predecessor(header, prev)) push_predecessor(header, prev);
  push_predecessor(h, header);
}

void insert_footer(flowgraph *h) {
  flowgraph *last = h->loop_last;
  if (tracing()) std::printf("must insert loop-footer after block %d\n", last->index);
  auto range = loop_blocks(h, last);
  flowgraph *next = last->fallthrough;
  flowgraph *footer = new_block(LOOP_FOOTER_INDEX);
  insert_IC_into_block(footer, last->end, new_label_ic(new_label(), last->end));
  last->fallthrough = footer;
  footer->fallthrough = next;
  append_predecessor(footer, last);
  if (!next) return;
  // The entries of the loop's blocks in next move to the footer: last's
  // fallthrough entry becomes the footer's, the exits are redirected.
  bool fallthrough_moved = false;
  for (flowlist **e = &next->predecessors; *e;) {
    flowgraph *p = (*e)->graph;
    if (!p || !range.count(p)) {
      e = &(*e)->next;
      continue;
    }
    flowlist *gone = *e;
    *e = gone->next;
    myfree(gone);
    if (p == last && !fallthrough_moved) {
      fallthrough_moved = true;
      continue;
    }
    if (p->branch_target == next) {
      if (tracing()) std::printf("changing branch\n");
      retarget(p, footer);
      append_predecessor(footer, p);
    }
  }
  // A branch of the last block to the following block was counted as its
  // fallthrough entry above: it is redirected as well.
  if (last->branch_target == next) {
    if (tracing()) std::printf("changing branch\n");
    retarget(last, footer);
    append_predecessor(footer, last);
  }
  push_predecessor(next, footer);
}

void trace_graph(flowgraph *graph) {
  if (tracing()) print_flowgraph(graph);
}

}  // namespace

int loop_detection(flowgraph *graph, int mode) {
  if (tracing()) std::printf("searching loops\n");
  number_positions(graph);
  int loops = 0;
  for (flowgraph *h = graph; h; h = h->fallthrough) h->loop_last = nullptr;
  for (flowgraph *h = graph; h; h = h->fallthrough) {
    flowgraph *p = candidate_end(h);
    if (!p) continue;
    if (tracing()) {
      std::printf("found possible loop from blocks %d to %d\n", h->index, p->index);
      std::printf("have to check...\n");
    }
    if (!h->start || h->start->code != IC_LABEL) continue;
    if (!entered_only_at_head(h, p) || !exits_allowed(h, p, mode)) continue;
    if (tracing()) std::printf("confirmed that it is a loop\n");
    h->loop_last = p;
    loops++;
  }
  detect.position.clear();
  return loops;
}

flowgraph *create_loop_headers(flowgraph *graph, int) {
  flowgraph *prev = nullptr;
  for (flowgraph *b = graph; b; prev = b, b = b->fallthrough) {
    if (!b->loop_last) continue;
    insert_header(graph, prev, b);
  }
  return graph;
}

flowgraph *create_loop_footers(flowgraph *graph, int) {
  if (tracing()) std::printf("creating loop-footers\n");
  for (flowgraph *b = graph; b; b = b->fallthrough)
    if (b->loop_last) insert_footer(b);
  return graph;
}

flowgraph *add_loop_structure(flowgraph *graph) {
  if (!graph) return graph;
  loop_detection(graph, 1);
  graph = create_loop_headers(graph, 1);
  trace_graph(graph);
  graph = create_loop_footers(graph, 1);
  trace_graph(graph);
  return graph;
}

flowgraph *construct_loop_flowgraph() { return add_loop_structure(construct_flowgraph()); }

void insert_final_loop_labels() { free_flowgraph(construct_loop_flowgraph()); }
