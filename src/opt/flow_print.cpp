// The interactive debug print of the flow graph: it asks on its input for a
// mask (or a number of calls to skip) before printing.
#include <cstdio>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace {

// Prints the flow graph block by block to standard output, after asking what to show. The answer
// is a bit mask that selects what appears besides the block heads and ICs; 12, for instance, adds
// the rd and ae sets. An answer can also reach into later calls through flow_state, by skipping a
// number of them or by ending the questions. The contents of the sets and the points-to data are
// printed by hooks in flow_hook.
constexpr int PRINT_LIVENESS = 2, PRINT_RD = 4, PRINT_AE = 8, PRINT_CP = 16, PRINT_REGS = 32,
              PRINT_ALIAS = 64;

struct set_family {
  int mask;
  int family;
  const char *prefix;
  bvtype *flowgraph::*gen, *flowgraph::*kill, *flowgraph::*in, *flowgraph::*out;
};
// The family number tells the print_set hook which kind of set it gets. The member pointers let
// print_block_sets treat the rows alike, in the order given here.
const set_family set_families[] = {
    {PRINT_LIVENESS, 0, "av", &flowgraph::av_gen, &flowgraph::av_kill, &flowgraph::av_in, &flowgraph::av_out},
    {PRINT_RD, 1, "rd", &flowgraph::rd_gen, &flowgraph::rd_kill, &flowgraph::rd_in, &flowgraph::rd_out},
    {PRINT_AE, 2, "ae", &flowgraph::ae_gen, &flowgraph::ae_kill, &flowgraph::ae_in, &flowgraph::ae_out},
    {PRINT_CP, 3, "cp", &flowgraph::cp_gen, &flowgraph::cp_kill, &flowgraph::cp_in, &flowgraph::cp_out},
};

// The owner of the sets (liveness, definitions, ...) prints them; without
// its printer only the headings appear.
void print_set(int family, const bvtype *set) {
  if (flow_hook.print_set) flow_hook.print_set(stdout, family, set);
}

// The mask to print with, or 0 for nothing; asks on the input when needed.
int ask_mask() {
  // Checked before the question, so a skipped call prints no prompt and reads no input.
  if (flow_state.print_skip > 0) {
    flow_state.print_skip--;
    return 0;
  }
  if (flow_state.print_always) return 1;
  std::printf("print_flowgraph()\n");
  std::fflush(stdout);
  long answer = 0;
  if (std::fscanf(flow_state.input ? flow_state.input : stdin, "%ld", &answer) != 1) return 0;
  // The skip counts later calls, as this one prints nothing either: -5 silences this call and the
  // next five. The cap keeps the negated value within int.
  if (answer < -1) {
    flow_state.print_skip = answer < -1000000 ? 1000000 : int(-answer);
    return 0;
  }
  // Mask 1 matches none of the PRINT_ bits, so heads and ICs appear without sets, now and in later
  // calls.
  if (answer == -1) {
    flow_state.print_always = true;
    return 1;
  }
  return int(answer);
}

const char *var_name(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

void print_entries(const char *title, const varlist *list, int count) {
  std::printf("%s", title);
  for (int i = 0; i < count; i++)
    std::printf("(%s,%ld,%d,%d)", var_name(list[i].v), list[i].v ? long(list[i].v->offset) : 0L, list[i].flags,
                list[i].v ? list[i].v->index : -1);
}

void print_block_head(const flowgraph *b) {
  std::printf("\nBasic Block nr. %d\n", b->index);
  std::printf("\tin from ");
  // A printed 0 stands for no block, as construction numbers them from 1. After mark_reachable the
  // reachable blocks show negative numbers.
  for (const flowlist *e = b->predecessors; e; e = e->next) std::printf("%d ", e->graph ? e->graph->index : 0);
  std::printf("\n\tout to %d %d\n", b->fallthrough ? b->fallthrough->index : 0,
              b->branch_target ? b->branch_target->index : 0);
  if (b->loop_last) std::printf("head of a loop ending at block %d\n", b->loop_last->index);
}

void print_block_sets(const flowgraph *b, int mask) {
  for (const set_family &s : set_families) {
    if (!(mask & s.mask)) continue;
    std::printf("%s_gen:\n", s.prefix);
    print_set(s.family, b->*s.gen);
    std::printf("%s_kill:\n", s.prefix);
    print_set(s.family, b->*s.kill);
    std::printf("%s_in:\n", s.prefix);
    print_set(s.family, b->*s.in);
    std::printf("%s_out:\n", s.prefix);
    print_set(s.family, b->*s.out);
  }
  if (mask & PRINT_REGS)
    for (int r = 1; r <= MAXR; r++)
      if (b->regv[r])
        std::printf("(%s),%ld assigned to %s\n", var_name(b->regv[r]), long(b->regv[r]->offset), regnames[r]);
  if ((mask & PRINT_ALIAS) && b->points_to && flow_hook.print_points_to) flow_hook.print_points_to(stdout, b->points_to);
}

void print_block_ics(const flowgraph *b, int mask) {
  if (!b->start) return;
  for (const IC *p = b->start;; p = p->next) {
    print_IC(stdout, p);
    if (mask & PRINT_ALIAS) {
      print_entries("changes: ", p->change_list, p->change_cnt);
      print_entries("\nuses: ", p->use_list, p->use_cnt);
      std::printf("\n");
    }
    // The list runs on into the following block, so the walk has to stop at b->end, after printing
    // it.
    if (p == b->end || !p->next) break;
  }
}

}  // namespace

void print_flowgraph(flowgraph *graph) {
  int mask = ask_mask();
  if (!mask) return;
  for (const flowgraph *b = graph; b; b = b->fallthrough) {
    if (!(optflags & OPT_GLOBAL) && b->points_to) ierror(0);
    print_block_head(b);
    print_block_sets(b, mask);
    print_block_ics(b, mask);
  }
  std::printf("return_label=%d\n", flow_state.return_label);
}
