// The frame after register allocation: the automatic variables that the
// final IC list still keeps in memory get new offsets, packed with their
// alignment, and the function's frame is as large as they need.  Variables
// that live in registers wherever they are named take no slot.
//
// The step works in three parts: collecting the frame objects and what their
// uses demand (collect_slots), choosing the offsets (plan_offsets; a later
// sharing of slots between variables with disjoint lifetimes replaces this
// part), and writing the offsets into the variables (apply_offsets).
// Whenever a variable might be reached in a way the ICs do not show, the
// front end's layout stays as it is.
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/declaration_function.h"
#include "main/function_info.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace {

// One automatic variable that needs memory.
struct frame_slot {
  var_desc *v;
  int64_t size, align;
  int64_t old_offset;
  int64_t new_offset;
};

struct frame_layout {
  std::vector<frame_slot> slots;
  std::unordered_map<const var_desc *, size_t> slot_index;  // variable -> its entry in slots
  bool keep_layout = false;  // something the step cannot see through
};

bool is_frame_object(const var_desc *v) {
  return v && (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && v->offset >= 0;
}

bool has_runtime_size(const type_desc *t) {
  for (; t; t = t->next)
    if (t->dsize) return true;
  return false;
}

bool is_call_of(const IC *p, const char *name) {
  if (p->code != IC_CALL || (p->q1.flags & (OP_VAR | DREFOBJ)) != OP_VAR || !p->q1.v) return false;
  const char *id = p->q1.v->identifier;
  return id && std::string_view(id) == name;
}

// Functions with variable-length arrays address their frame through a frame
// pointer and restore the stack pointer from saved variables: their layout
// is left alone.
bool allocates_at_run_time(const var_desc *function, const IC *first) {
  if (function->fi && (function->fi->flags & FI_USES_VLA)) return true;
  for (const IC *p = first; p; p = p->next)
    if (is_call_of(p, vla_alloc_function)) return true;
  return false;
}

// Whether the operand makes the code generator touch the variable's memory.
bool reaches_memory(const IC *p, const operand &o) {
  if (!(o.flags & OP_VAR) || !is_frame_object(o.v)) return false;
  if (o.flags & VARADR) return true;
  if (p->code == IC_ADDRESS && &o == &p->q1) return true;
  if (o.flags & OP_REG) return false;
  return !names_tied_register(o);
}

// The bytes a move or push touches, or 0 when the type word tells.
int64_t moved_bytes(const IC *p) {
  return p->code == IC_MOVE || p->code == IC_PUSH ? p->q2.val.vmax : 0;
}

// An access outside the variable's own bytes (a constant index past an
// array, an initializer that grew the slot) relies on the neighbours the
// front end gave it.
bool stays_inside(const IC *p, const operand &o, int64_t size) {
  if (o.flags & (VARADR | DREFOBJ)) return true;
  if (p->code == IC_ADDRESS && &o == &p->q1) return true;
  int64_t at = o.val.vmax;
  return at >= 0 && at < size && at + moved_bytes(p) <= size;
}

frame_slot *slot_of(frame_layout &l, const var_desc *v) {
  auto it = l.slot_index.find(v);
  return it == l.slot_index.end() ? nullptr : &l.slots[it->second];
}

void note_use(frame_layout &l, const IC *p, const operand &o) {
  if (!reaches_memory(p, o)) return;
  var_desc *v = o.v;
  frame_slot *s = slot_of(l, v);
  if (!s) {
    int64_t size = v->vtyp ? type_size(v->vtyp) : 0;
    if (size <= 0 || has_runtime_size(v->vtyp)) {
      l.keep_layout = true;
      return;
    }
    l.slot_index.emplace(v, l.slots.size());
    l.slots.push_back(frame_slot{v, size, type_align(v->vtyp), v->offset, 0});
    s = &l.slots.back();
  }
  if (!stays_inside(p, o, s->size)) l.keep_layout = true;
}

void collect_slots(frame_layout &l, const IC *first) {
  for (const IC *p = first; p && !l.keep_layout; p = p->next)
    for (const operand *o : {&p->q1, &p->q2, &p->z}) note_use(l, p, *o);
}

int64_t round_up(int64_t v, int64_t a) { return a > 1 ? (v + a - 1) / a * a : v; }

// Small objects come first, so that the scalars stay within reach of the
// short stack-relative addresses when the frame also holds large arrays;
// within each group the stricter alignment first leaves the fewest gaps.
bool placed_before(const frame_slot &a, const frame_slot &b) {
  constexpr int64_t SMALL = 8;
  bool small_a = a.size <= SMALL, small_b = b.size <= SMALL;
  if (small_a != small_b) return small_a;
  if (a.align != b.align) return a.align > b.align;
  return a.old_offset < b.old_offset;
}

// Returns the size of the planned frame.
int64_t plan_offsets(frame_layout &l) {
  std::stable_sort(l.slots.begin(), l.slots.end(), placed_before);
  int64_t running = 0;
  for (frame_slot &s : l.slots) {
    s.new_offset = round_up(running, s.align);
    running = s.new_offset + s.size;
  }
  return running;
}

void apply_offsets(const frame_layout &l) {
  for (const frame_slot &s : l.slots) s.v->offset = s.new_offset;
}

}  // namespace

int64_t layout_frame(var_desc *function, IC *first, int64_t declared) {
  if (!function || allocates_at_run_time(function, first)) return declared;
  frame_layout l;
  collect_slots(l, first);
  if (l.keep_layout) return declared;
  int64_t size = plan_offsets(l);
  if (size > declared) return declared;
  apply_offsets(l);
  return size;
}
