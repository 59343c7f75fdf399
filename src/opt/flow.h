// The optimizer's flow graph: basic blocks laid over the current IC list,
// its construction, printing and release, block-aware IC insertion and
// removal, the bit vectors of the data-flow analyses, and jump optimization.
#pragma once
#include <cstdint>
#include <cstdio>

#include "machines/target.h"

struct IC;
struct var_desc;

// ---- bit vectors -------------------------------------------------------------------
// Bit i lives in word i/32 at position i%32; sizes are in bytes (multiples of 4).
using bvtype = uint32_t;
constexpr int BVBITS = 32;
inline size_t bvsize(size_t elements) { return ((elements + BVBITS - 1) / BVBITS) * sizeof(bvtype); }
inline void bvset(bvtype *s, size_t i) { s[i / BVBITS] |= bvtype(1) << (i % BVBITS); }
inline void bvclear(bvtype *s, size_t i) { s[i / BVBITS] &= ~(bvtype(1) << (i % BVBITS)); }
inline bool bvtest(const bvtype *s, size_t i) { return (s[i / BVBITS] >> (i % BVBITS)) & 1; }
void bvunite(bvtype *a, const bvtype *b, size_t size);        // a |= b
void bvintersect(bvtype *a, const bvtype *b, size_t size);    // a &= b
void bvdiff(bvtype *a, const bvtype *b, size_t size);         // a &= ~b
bool bvcmp(const bvtype *a, const bvtype *b, size_t size);    // equal
bool bvdointersect(const bvtype *a, const bvtype *b, size_t size);  // any common bit

// ---- basic blocks ------------------------------------------------------------------
struct flowgraph;
struct flowlist {                // predecessor entry
  flowgraph *graph;
  flowlist *next;
};

struct flowgraph {
  IC *start, *end;               // stretch of the IC list; start null: empty block
  flowgraph *fallthrough;        // next block in list order
  flowgraph *branch_target;      // target of the final branch
  flowlist *predecessors;
  int index;                     // 1.. in list order (gaps after merging)
  flowgraph *loop_last;          // loop head: last block of the loop
  bvtype *av_in, *av_out, *av_gen, *av_kill;
  bvtype *rd_in, *rd_out, *rd_gen, *rd_kill;
  bvtype *ae_in, *ae_out, *ae_gen, *ae_kill;
  bvtype *cp_in, *cp_out, *cp_gen, *cp_kill;
  void *points_to;               // owned by alias analysis (released through flow_hook)
  var_desc *regv[MAXR + 1];      // variable held by each register in this block
  bool regused[MAXR + 1];        // register-allocation bookkeeping
};

// ---- module state ------------------------------------------------------------------
struct flow_state_t {
  int basic_blocks = 0;          // block count of the last construction
  int return_label = 0;          // 0: none
  bool alias_info = false;       // change/use lists exist (removal frees them)
  FILE *input = nullptr;         // answers of print_flowgraph (nullptr: stdin)
  int print_skip = 0;            // print_flowgraph: calls still to skip
  bool print_always = false;     // print_flowgraph: answered -1
};
extern flow_state_t flow_state;

// Owners of per-block information that this module only releases or prints.
struct flow_hooks {
  void (*free_points_to)(void *pt) = nullptr;
  void (*print_points_to)(FILE *f, const void *pt) = nullptr;
  // Prints a set of the given family (0 liveness, 1 reaching definitions,
  // 2 available expressions, 3 available copies); nullptr: the bit numbers.
  void (*print_set)(FILE *f, int family, const bvtype *set) = nullptr;
};
extern flow_hooks flow_hook;

// ---- graph -------------------------------------------------------------------------
flowgraph *construct_flowgraph();            // over first_ic..last_ic; edits the list
void free_flowgraph(flowgraph *graph);
void print_flowgraph(flowgraph *graph);      // interactive debug print
flowgraph *jump_optimization();
// After the pass loop: a graph built only to merge and delete unused labels.
void merge_unreferenced_labels();

// Block-aware list edits.  `after` null inserts at the head of the IC list.
void insert_IC_into_block(flowgraph *block, IC *after, IC *p);
void remove_IC_from_block(flowgraph *block, IC *p);

// Negates the index of every block reachable from `graph`.
void mark_reachable(flowgraph *graph);

// ---- shared by the flow files (not for other modules) ------------------------------
namespace flow_detail {

bool tracing();                                  // debug 1024
bool ends_with_branch(const flowgraph *b);
bool ends_with_bra(const flowgraph *b);
void add_predecessor(flowgraph *block, flowgraph *pred);     // at the end of the list
void remove_predecessor(flowgraph *block, flowgraph *pred);  // one entry; internal error if none
void unlink_from_list(IC *p);                    // first_ic/last_ic kept right
void trace_ic(const char *text, const IC *p);    // text line, then the IC

}  // namespace flow_detail
