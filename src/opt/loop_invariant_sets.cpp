// Loop-invariant code motion: the loop's blocks and definitions, the
// variables named outside it, and the not_movable set of definitions.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "main/settings.h"
#include "opt/av.h"
#include "opt/loop_invariant.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace loop_detail::licm {

// Gathers the facts about one loop that the search for movable ICs and carry_out_moves share
// through this object. collect_loop lists the blocks first, because the walks over the loop's ICs
// and the set of its definitions are built from that list. calculate_not_movable then replays the
// reaching definitions through those blocks, and loop_writers answers queries from loop_defs, so
// both need collect_loop to have run. release_state empties everything but the loop range.
licm_state state;

// ---- sets --------------------------------------------------------------------------

bvtype *new_dset() {
  auto *s = static_cast<bvtype *>(mymalloc(rd_state.dsize));
  std::memset(s, 0, rd_state.dsize);
  return s;
}

void release_state() {
  for (bvtype **s : {&state.loop_defs, &state.not_movable, &state.invariant, &state.moved_whole}) {
    myfree(*s);
    *s = nullptr;
  }
  state.blocks.clear();
  state.in_loop.clear();
  state.writers.clear();
  state.writers_known.clear();
  state.used_outside.clear();
  state.moves.clear();
  state.forwarded.clear();
  state.forwarded_reads.clear();
  state.reaching_now = nullptr;
}

unsigned def_of(const IC *p) {
  return p->defindex > 0 && unsigned(p->defindex) <= rd_state.dcount ? unsigned(p->defindex) : 0;
}

// The definitions that reach p change by p's own definition.
void step_reaching(bvtype *cur, const IC *p) {
  if (unsigned i = def_of(p)) {
    // Kill comes before gen: were p's own definition also in its kill set, the reverse order would
    // drop it.
    bvdiff(cur, rd_state.kill[i], rd_state.dsize);
    bvunite(cur, rd_state.gen[i], rd_state.dsize);
  }
}

bool valid_bit(int b) { return b >= 0 && b < rd_state.var_count; }

// ---- the loop's blocks and the variables named outside it ---------------------------

namespace {

void collect_blocks() {
  for (flowgraph *b = state.loop.head; b; b = b->fallthrough) {
    state.in_loop[b] = int(state.blocks.size());
    state.blocks.push_back(b);
    if (b == state.loop.last) break;
  }
}

void collect_outside_uses() {
  std::unordered_set<const IC *> inside;
  for_each_loop_ic([&](flowgraph *, IC *p) { inside.insert(p); });
  // This walks the whole IC list, so ICs in the loop header count as outside too.
  for (IC *p = first_ic; p; p = p->next) {
    if (inside.count(p)) continue;
    for (const operand *o : {&p->q1, &p->q2, &p->z})
      if ((o->flags & OP_VAR) && o->v) state.used_outside.insert(o->v);
  }
}

void collect_loop_defs() {
  state.loop_defs = new_dset();
  for_each_loop_ic([](flowgraph *, IC *p) {
    if (unsigned i = def_of(p)) bvset(state.loop_defs, i);
  });
}

}  // namespace

// ---- not_movable ---------------------------------------------------------------------

namespace {

void forbid_variable(int b) {
  // Takes in the variable's definitions from the whole function, not just those in the loop.
  if (valid_bit(b)) bvunite(state.not_movable, rd_state.var_defs[b], rd_state.dsize);
}

}  // namespace

bool volatile_entry(const var_desc *v, int flags) {
  // An entry of unknown type counts as volatile, which keeps its writes in place.
  if (!v || !v->vtyp) return true;
  if (!(flags & DREFOBJ)) return (v->vtyp->flags & Q_VOLATILE) != 0;
  const type_desc *to = v->vtyp->next;
  return !to || (to->flags & Q_VOLATILE);
}

namespace {

// The definitions of bit b that reach with `cur`; more than one, or one
// that may have been overwritten in part (an unsure bit), make the value at
// this point depend on which one ran last.
bool ambiguous_value(const bvtype *cur, int b) {
  if (!valid_bit(b)) return false;
  const bvtype *defs = rd_state.var_defs[b];
  int plain = 0;
  for (size_t w = 0; w < rd_state.dsize / sizeof(bvtype); w++) {
    // With dcount 10, bits 3 and 7 are two plain definitions and give true; bit 13 lies above
    // dcount, an unsure bit, and gives true alone; bit 3 alone gives false.
    bvtype m = cur[w] & defs[w];
    for (; m; m &= m - 1) {
      size_t bit = w * BVBITS + size_t(__builtin_ctz(m));
      if (bit > rd_state.dcount) return true;
      if (bit > 0 && ++plain > 1) return true;
    }
  }
  return false;
}

}  // namespace

// The variables and objects an IC writes: its change list and its target.
std::vector<entry> written_entries(const IC *p) {
  std::vector<entry> out;
  for (int k = 0; k < p->change_cnt; k++) out.push_back(entry{p->change_list[k].v, p->change_list[k].flags & DREFOBJ});
  // The target is added only if not yet listed, since calculate_not_movable counts each entry as a
  // write: a repeat would make one write look like two and forbid the variable.
  if ((p->z.flags & OP_VAR) && p->z.v && !(p->z.flags & VARADR)) {
    entry t{p->z.v, p->z.flags & DREFOBJ};
    bool listed = false;
    for (const entry &e : out) listed = listed || (e.v == t.v && e.flags == t.flags);
    if (!listed) out.push_back(t);
  }
  return out;
}

// The variables and objects an IC reads: its use list and its operands.
std::vector<entry> read_entries(const IC *p) {
  std::vector<entry> out;
  for (int k = 0; k < p->use_cnt; k++) out.push_back(entry{p->use_list[k].v, p->use_list[k].flags & DREFOBJ});
  for (const operand *o : {&p->q1, &p->q2, &p->z}) {
    if (!(o->flags & OP_VAR) || !o->v || (o->flags & VARADR)) continue;
    // Access through a pointer reads the pointer and is taken to read the object too, even when z
    // is stored through.
    if (o->flags & DREFOBJ) {
      out.push_back(entry{o->v, 0});
      out.push_back(entry{o->v, DREFOBJ});
    } else if (o != &p->z && !(o == &p->q1 && p->code == IC_ADDRESS)) {
      out.push_back(entry{o->v, 0});
    }
  }
  return out;
}

void calculate_not_movable() {
  if (tracing())
    std::printf("calculating not_movable for blocks %d to %d\n", state.loop.head->index, state.loop.last->index);
  state.not_movable = new_dset();
  std::vector<int> writes(size_t(rd_state.var_count > 0 ? rd_state.var_count : 1), 0);
  bvtype *cur = new_dset();
  for (flowgraph *b : state.blocks) {
    if (!b->start) continue;
    if (b->rd_in) std::memcpy(cur, b->rd_in, rd_state.dsize);
    else std::memset(cur, 0, rd_state.dsize);
    for (IC *p = b->start;; p = p->next) {
      // Reads are checked before step_reaching, so an IC like i = i + 1 is judged by the
      // definitions that reach it, not by its own.
      for (const entry &e : read_entries(p))
        if (ambiguous_value(cur, entry_bit(e.v, e.flags))) forbid_variable(entry_bit(e.v, e.flags));
      bool vol = ic_is_volatile(p);
      for (const entry &e : written_entries(p)) {
        int bit = entry_bit(e.v, e.flags);
        if (!valid_bit(bit)) continue;
        // The count runs across all blocks of the loop. A second write raises it to 2 and forbids
        // the first write as well, since forbid_variable works on the whole variable.
        if (vol || volatile_entry(e.v, e.flags) || ++writes[size_t(bit)] > 1) forbid_variable(bit);
      }
      step_reaching(cur, p);
      if (p == b->end || !p->next) break;
    }
  }
  myfree(cur);
}

const std::vector<unsigned> &loop_writers(int b) {
  size_t i = size_t(b);
  // b must be a valid bit. Both tables get their full size at once, so returned references stay
  // good until release_state.
  if (state.writers.size() <= i) {
    state.writers.resize(size_t(rd_state.var_count));
    state.writers_known.resize(size_t(rd_state.var_count));
  }
  if (!state.writers_known[i]) {
    // Set even if no writer turns up, so an empty list is not searched for again.
    state.writers_known[i] = true;
    const bvtype *defs = rd_state.var_defs[b];
    for (size_t w = 0; w < rd_state.dsize / sizeof(bvtype); w++) {
      for (bvtype m = defs[w] & state.loop_defs[w]; m; m &= m - 1) {
        size_t bit = w * BVBITS + size_t(__builtin_ctz(m));
        if (bit >= 1 && bit <= rd_state.dcount) state.writers[i].push_back(unsigned(bit));
      }
    }
  }
  return state.writers[i];
}

// The state must be empty on entry: collect_blocks appends, so blocks left from an earlier loop
// would be taken for this one's, and the old loop_defs set would be lost unfreed.
void collect_loop(const loop_range &loop) {
  state.loop = loop;
  collect_blocks();
  collect_outside_uses();
  collect_loop_defs();
}

}  // namespace loop_detail::licm
