// Loop-invariant code motion, shared by its files: the state of the loop
// being searched and the helpers around definitions and change/use lists.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "opt/loop.h"
#include "opt/rd.h"
#include "supp/ic.h"

namespace loop_detail::licm {

enum class motion_kind { whole, computation };

struct motion {
  IC *p;
  flowgraph *block;
  motion_kind kind;
};

// The target of a computation moved out by itself: a plain whole-variable
// write, read by the loop as that variable at that offset and type.
struct forwarded_target {
  operand z;
  int type_code;
  var_desc *temp = nullptr;  // filled when the move is carried out
};

// A read of a forwarded target by an IC found invariant through it.
struct forwarded_read {
  const var_desc *v;
  unsigned def;
};

// The state of the loop being searched.
struct licm_state {
  loop_range loop{};
  std::vector<flowgraph *> blocks;             // head .. last
  std::unordered_map<const flowgraph *, int> in_loop;  // position in blocks
  std::unordered_set<const var_desc *> used_outside;  // named by an IC outside the loop
  bvtype *loop_defs = nullptr;                 // definitions inside the loop
  bvtype *not_movable = nullptr;
  bvtype *invariant = nullptr;                 // found invariant
  bvtype *moved_whole = nullptr;
  std::vector<motion> moves;
  // Computations moved out by themselves: where such a definition alone
  // reaches a reader of its target, the reader may take the new temporary
  // instead, and so become invariant in the same search.  Keyed by the
  // definition number.
  std::unordered_map<unsigned, forwarded_target> forwarded;
  std::unordered_map<const IC *, std::vector<forwarded_read>> forwarded_reads;
  // The definitions that reach the IC being examined (during the search).
  const bvtype *reaching_now = nullptr;
  // Per variable bit, filled on first use: the definitions inside the loop
  // that may write it.
  std::vector<std::vector<unsigned>> writers;
  std::vector<bool> writers_known;
};
extern licm_state state;


// A variable or the object a pointer variable points to (flags DREFOBJ).
struct entry {
  const var_desc *v;
  int flags;
};

bvtype *new_dset();                  // an empty definition set
unsigned def_of(const IC *p);        // p's definition number, 0 if none
bool valid_bit(int b);               // a variable bit of the definition tables
// The definitions that reach after p, from those that reach before it.
void step_reaching(bvtype *cur, const IC *p);
// A write of this entry may not be moved: its object may be volatile.
bool volatile_entry(const var_desc *v, int flags);
// What an IC writes (its change list and target) and reads (its use list
// and operands).
std::vector<entry> written_entries(const IC *p);
std::vector<entry> read_entries(const IC *p);

// The type of the value the IC computes.
inline int value_type(const IC *p) {
  return (p->code == IC_ADDI2P || p->code == IC_SUBIFP || p->code == IC_ADDRESS) ? p->typf2 : p->typf;
}

// The definitions inside the loop that may write variable bit b.
const std::vector<unsigned> &loop_writers(int b);

// The loop's blocks, the variables named outside it, its definitions and
// its not_movable set.
void collect_loop(const loop_range &loop);
void calculate_not_movable();
void release_state();
// Carries out the recorded moves in order; returns the change bits.
uint32_t carry_out_moves();

template <class F>
void for_each_loop_ic(F f) {
  for (flowgraph *b : state.blocks) {
    if (!b->start) continue;
    for (IC *p = b->start;; p = p->next) {
      IC *next = p->next;
      f(b, p);
      if (p == b->end || !next) break;
    }
  }
}

}  // namespace loop_detail::licm
