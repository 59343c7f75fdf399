// Elimination of recomputed expressions.  A recomputation whose value is
// still available becomes a "move" from a temporary; the computations that
// make it available (in the block, or on every path into it) write the
// temporary and copy it to their own targets.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "ic/scratch.h"
#include "opt/cse.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

bool tracing() { return debug_mask & 1024; }

void trace_ic(const char *text, const IC *p) {
  std::printf("%s\n", text);
  print_IC(stdout, p);
}

// The state of one elimination run.
struct elimination {
  flowgraph *graph = nullptr;
  bool global = false;
  std::vector<var_desc *> temporaries;  // per expression number, made on the first elimination
  std::vector<bool> handled;            // global: numbers already eliminated in this run
  bvtype *running = nullptr;            // expressions available at the current IC
  bvtype *work = nullptr;
  int result = 0;
};

size_t words() { return cse_state.esize / sizeof(bvtype); }

bvtype *new_set() {
  size_t bytes = cse_state.esize ? cse_state.esize : sizeof(bvtype);
  auto *s = static_cast<bvtype *>(mymalloc(bytes));
  std::fill(s, s + bytes / sizeof(bvtype), bvtype(0));
  return s;
}

// The type of the value an IC computes.
int value_type(const IC *p) {
  return (p->code == IC_ADDI2P || p->code == IC_SUBIFP || p->code == IC_ADDRESS) ? p->typf2 : p->typf;
}

int temporary_type(int t) { return t & (TYPE_MASK | Q_UNSIGNED | Q_BOOL | Q_SIGNED); }

int64_t size_of_type(int t) {
  int c = type_code_of(t);
  return c < NTYPES ? sizetab[c] : 0;
}

bool dereferenced_constant(const operand &o) {
  return (o.flags & DREFOBJ) && (!(o.flags & OP_VAR) || (o.flags & VARADR));
}

bool candidate(const elimination &run, const IC *p) {
  if (p->expindex < 0 || ic_is_volatile(p)) return false;
  if (dereferenced_constant(p->q1) || dereferenced_constant(p->q2)) return false;
  if (p->expindex >= cse_state.ecount) ierror(0);
  if (run.global && run.handled[size_t(p->expindex)]) return false;
  return p->code != IC_MOVE || p->q2.val.vmax == size_of_type(p->typf);
}

operand variable_operand(var_desc *v) {
  operand o{};
  o.flags = OP_VAR;
  o.v = v;
  return o;
}

operand size_operand(int t) {
  operand o{};
  o.val.vmax = size_of_type(t);
  return o;
}

bool writes_variable(const IC *p, const var_desc *v) {
  return (p->z.flags & (OP_VAR | DREFOBJ | VARADR)) == OP_VAR && p->z.v == v && p->z.val.vmax == 0;
}

varlist *copy_list(const varlist *l, int count, const varlist *first) {
  int n = count + (first ? 1 : 0);
  if (n == 0) return nullptr;
  auto *out = static_cast<varlist *>(mymalloc(size_t(n) * sizeof(varlist)));
  int i = 0;
  if (first) out[i++] = *first;
  for (int j = 0; j < count; j++) out[i++] = l[j];
  return out;
}

// The IC reads the temporary as well (the lists stay a superset of the truth).
void add_use(IC *p, var_desc *tmp) {
  if (!flow_state.alias_info) return;
  varlist entry{tmp, 0};
  varlist *l = copy_list(p->use_list, p->use_cnt, &entry);
  myfree(p->use_list);
  p->use_list = l;
  p->use_cnt++;
}

// c = a op b  becomes  tmp = a op b; c = tmp.
void redirect_computation(flowgraph *block, IC *c, var_desc *tmp, int t) {
  if (tracing()) std::printf("cse_replace\n");
  IC *m = new_IC();
  m->code = IC_MOVE;
  m->typf = temporary_type(t);
  m->q1 = variable_operand(tmp);
  m->q2 = size_operand(t);
  m->z = c->z;
  m->line = c->line;
  m->file = c->file;
  m->defindex = m->expindex = m->copyindex = -1;
  if (flow_state.alias_info) {
    varlist entry{tmp, 0};
    m->change_list = copy_list(c->change_list, c->change_cnt, nullptr);
    m->change_cnt = c->change_cnt;
    m->use_list = copy_list(c->use_list, c->use_cnt, &entry);
    m->use_cnt = c->use_cnt + 1;
    myfree(c->change_list);
    c->change_list = copy_list(nullptr, 0, &entry);
    c->change_cnt = 1;
  }
  insert_IC_into_block(block, c, m);
  c->z = variable_operand(tmp);
}

// The computation of e nearest before `from` (inclusive) within the block,
// or null.
IC *nearest_computation(flowgraph *block, IC *from, int e) {
  if (!block->start || !from) return nullptr;
  for (IC *p = from;; p = p->prev) {
    if (p->expindex == e) return p;
    if (p == block->start || !p->prev) return nullptr;
  }
}

void make_computation_write(flowgraph *block, IC *c, var_desc *tmp, int t) {
  if (writes_variable(c, tmp)) return;  // an earlier elimination of this run did it
  redirect_computation(block, c, tmp, t);
}

void redirect_local(flowgraph *block, IC *p, int e, var_desc *tmp, int t) {
  IC *c = p == block->start ? nullptr : nearest_computation(block, p->prev, e);
  if (!c) ierror(0);
  make_computation_write(block, c, tmp, t);
}

// Every path into p: the nearest computation in the block, else the nearest
// one from the end of each predecessor that passes its values on, each block
// searched from its end at most once.  (p no longer counts as a computation:
// on a path around a loop back to p, the computations before p are nearest.)
void redirect_global(const elimination &run, flowgraph *block, IC *p, int e, var_desc *tmp, int t) {
  IC *c = p == block->start ? nullptr : nearest_computation(block, p->prev, e);
  if (c) {
    make_computation_write(block, c, tmp, t);
    return;
  }
  int highest = 0;
  for (flowgraph *b = run.graph; b; b = b->fallthrough) highest = std::max(highest, b->index);
  std::vector<bool> visited(size_t(highest) + 1, false);
  std::vector<flowgraph *> todo{block};
  bool first = true;
  while (!todo.empty()) {
    flowgraph *b = todo.back();
    todo.pop_back();
    if (!first) {
      if (b->index < 0 || b->index > highest) ierror(0);
      if (visited[size_t(b->index)]) continue;
      visited[size_t(b->index)] = true;
      if (IC *found = nearest_computation(b, b->end, e)) {
        make_computation_write(b, found, tmp, t);
        continue;
      }
    }
    first = false;
    if (b == run.graph) ierror(0);  // the entry computes nothing
    bool any = false;
    for (const flowlist *l = b->predecessors; l; l = l->next) {
      if (!l->graph) ierror(0);
      if (!cse_detail::passes_values(l->graph, b)) continue;
      todo.push_back(l->graph);
      any = true;
    }
    if (!any) ierror(0);
  }
}

var_desc *temporary_for(elimination &run, int e, int t) {
  var_desc *&tmp = run.temporaries[size_t(e)];
  if (!tmp) tmp = new_temporary(temporary_type(t), nullptr);
  return tmp;
}

// p = a op b  becomes  p = tmp, with the computations before it writing tmp.
void eliminate(elimination &run, flowgraph *block, IC *p) {
  if (tracing()) trace_ic("can eliminate common subexpression:", p);
  int e = p->expindex, t = value_type(p);
  var_desc *tmp = temporary_for(run, e, t);
  p->expindex = -1;
  if (run.global) redirect_global(run, block, p, e, tmp, t);
  else redirect_local(block, p, e, tmp, t);
  p->code = IC_MOVE;
  p->typf = temporary_type(t);
  p->typf2 = 0;
  p->q1 = variable_operand(tmp);
  p->q2 = size_operand(t);
  p->marks &= ~EFF_IC;
  add_use(p, tmp);
  run.result = 1;
  if (run.global) run.handled[size_t(e)] = true;
}

bool eliminable(const elimination &run, const IC *p) {
  int e = p->expindex;
  if (!bvtest(run.running, size_t(e))) return false;
  if (!is_scalar_code(type_code_of(value_type(p)))) return false;
  const IC *representative = cse_state.elist[e];
  return representative && !(representative->marks & EFF_IC);
}

void forget_changed(elimination &run, const IC *p) {
  if (!p->change_cnt) return;
  std::fill(run.work, run.work + words(), bvtype(0));
  for (int i = 0; i < p->change_cnt; i++) add_killed_expressions(run.work, p->change_list[i].v, p->change_list[i].flags);
  bvdiff(run.running, run.work, cse_state.esize);
}

void eliminate_in_block(elimination &run, flowgraph *b) {
  if (run.global && b->ae_in) std::copy(b->ae_in, b->ae_in + words(), run.running);
  else std::fill(run.running, run.running + words(), bvtype(0));
  if (!b->start) return;
  for (IC *p = b->start;; p = p->next) {
    if (candidate(run, p)) {
      int e = p->expindex;
      if (eliminable(run, p)) eliminate(run, b, p);
      bvset(run.running, size_t(e));
    }
    forget_changed(run, p);
    if (p == b->end || !p->next) break;
  }
}

void release_block_sets(flowgraph *graph) {
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    for (bvtype **s : {&b->ae_in, &b->ae_out, &b->ae_gen, &b->ae_kill}) {
      myfree(*s);
      *s = nullptr;
    }
  }
}

}  // namespace

int cse(flowgraph *graph, bool global) {
  if (tracing()) std::printf("common-subexpression-elimination\n");
  elimination run;
  run.graph = graph;
  run.global = global;
  // Without change lists no write could be followed.
  if (flow_state.alias_info && cse_state.elist) {
    run.temporaries.assign(size_t(cse_state.ecount), nullptr);
    run.handled.assign(size_t(cse_state.ecount), false);
    run.running = new_set();
    run.work = new_set();
    for (flowgraph *b = graph; b; b = b->fallthrough) eliminate_in_block(run, b);
    myfree(run.running);
    myfree(run.work);
  }
  release_expression_tables();
  release_block_sets(graph);
  if (run.result) opt_state.pass_changes |= 1;
  return run.result;
}

int local_cse_step(flowgraph *graph) {
  num_exp();
  if (disable_mask & 32) {
    release_expression_tables();
    return 0;
  }
  int r = cse(graph, false);
  if (tracing()) std::printf("local cse returned %d\n", r);
  return r;
}

int global_cse_step(flowgraph *graph) {
  num_exp();
  available_expressions(graph);
  if (disable_mask & 48) {
    release_expression_tables();
    return 0;
  }
  int r = cse(graph, true);
  if (tracing()) std::printf("global cse returned %d\n", r);
  return r;
}
