// Block entry and exit: the nesting level, the per-level lists, the retired
// lists of a function, identifier strings, frame offsets, register
// reservations and the closing of every block at the end of the run.
#include <cstdio>
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace symbols_detail;

// Keeps a stack of open blocks indexed by nesting: -1 means none is open, 0 is file scope and 1 is
// a function's outermost scope. Entering a block clears its level and takes over the frame offset
// of the block around it. Leaving a deeper block moves its variables, tags and names to the
// retired lists, which the close of level 1 frees or keeps for later use. All of this works on the
// shared tables record, so entries and exits must pair up, and enter_file_scope has to run before
// anything is declared.
int nesting = -1;
char empty_identifier[1] = "";
symbol_hooks symbol_hook;

namespace symbols_detail {

symbol_tables tables;

symbol_tables::symbol_tables() {
  static_assert(REGISTER_SLOTS == MAXR + 1, "one reservation slot per register");
  for (int r = 0; r < REGISTER_SLOTS; ++r) {
    // The free mark is -1 because 0 is a real level, file scope.
    reserved_level[r] = -1;
    reserved_mark[r] = 0;
  }
}

level_state &current_level() {
  if (nesting < 0 || nesting > MAX_NESTING) ierror(0);
  return tables.levels[nesting];
}

// Each call makes a fresh copy, even of a name already stored. The copy belongs to the names list
// of the given level, so the returned pointer is good only until that list, or the one it is
// spliced into, is freed. An empty name yields the shared empty_identifier, which is on no list.
char *add_identifier_at(int level, const char *text, size_t length) {
  if (length == 0) return empty_identifier;
  if (level < 0 || level > MAX_NESTING) ierror(0);
  auto *e = static_cast<NameEntry *>(mymalloc(sizeof(NameEntry)));
  e->text = static_cast<char *>(mymalloc(length + 1));
  std::memcpy(e->text, text, length);
  e->text[length] = 0;
  e->length = length;
  append(tables.levels[level].names, e);
  return e->text;
}

}  // namespace symbols_detail

namespace {

constexpr int64_t DEBUG_BLOCKS = 1;

// Lists that a cross-module scope left behind are kept reachable; in normal
// mode closing a scope has emptied them already.
void keep_leftovers(level_state &l) {
  splice(tables.kept_names, l.names);
  splice(tables.kept_tags, l.tags);
  l.first_of_tag.clear();
  splice(tables.retired_sds, l.sds);
}

void start_function_scope() {
  // Drops the list without freeing it, because variables kept in cross-module mode or by
  // keep_function_scope_variables outlive their function; after an ordinary close it is empty
  // already.
  tables.retired_vars = {};
  splice(tables.kept_tags, tables.retired_tags);
  splice(tables.kept_names, tables.retired_names);
  tables.keep_function_variables = false;
  tables.max_offset = 0;
  tables.parameter_offset = 0;
  if (symbol_hook.reset_labels) symbol_hook.reset_labels();
}

void release_registers_of_level(int level) {
  if (level < 0) return;  // -1 marks the free registers, not a level
  for (int r = 1; r < REGISTER_SLOTS; ++r) {
    if (tables.reserved_level[r] != level) continue;
    // Puts back the mark that reserve_register saved, so a register that was already marked before
    // the reservation stays marked.
    regsa[r] = tables.reserved_mark[r];
    tables.reserved_level[r] = -1;
  }
}

void emit_static_data(var_desc *list) {
  if (symbol_hook.emit_static_data) symbol_hook.emit_static_data(list);
}

// Level 2 and deeper: everything stays alive until the function ends.
void retire_inner_level(level_state &l) {
  splice(tables.retired_vars, l.vars);
  l.first_of_name.clear();
  splice(tables.retired_sds, l.sds);
  splice(tables.retired_tags, l.tags);
  l.first_of_tag.clear();
  splice(tables.retired_names, l.names);
}

void close_function_scope(level_state &l) {
  retire_inner_level(l);
  // In cross-module mode the function-definition code keeps the variables
  // (retired_variables()) for later generation.
  if (cross_module && !tables.closing_prototype) {
    report_variable_use(tables.retired_vars.first);
    return;
  }
  // Has to come before free_var below, as the hook reads the records.
  emit_static_data(tables.retired_vars.first);
  if (symbol_hook.check_labels) symbol_hook.check_labels();
  if (tables.keep_function_variables) {  // names and tags live on with them
    report_variable_use(tables.retired_vars.first);
    return;
  }
  var_desc *vars = tables.retired_vars.first;
  // The head is cleared before the records go, so retired_variables() cannot hand out freed
  // memory.
  tables.retired_vars = {};
  free_var(vars);
  release_tags(tables.retired_tags);
  // Names go after the variables, whose identifier fields point into them.
  free_names(tables.retired_names);
}

void close_file_scope(level_state &l) {
  if (cross_module) return;
  release_tags(l.tags);
  l.first_of_tag.clear();
  release_tags(tables.retired_tags);
  emit_static_data(tables.externals.first);
  emit_static_data(l.vars.first);
  var_desc *externals = tables.externals.first;
  var_desc *file_vars = l.vars.first;
  // Both lists and both lookup tables are emptied before the records are freed, so no search can
  // reach a dead variable. The static data was emitted above while the records were still whole.
  tables.externals = {};
  l.vars = {};
  l.first_of_name.clear();
  reset_external_table();
  free_var(externals);
  free_var(file_vars);
  free_struct_declarations(tables.retired_sds);
  free_struct_declarations(l.sds);
  free_names(tables.retired_names);
  free_names(l.names);
}

// The optimizer may carry a variable's value past the end of its block (a copy
// propagated to a later use): the space of a closed block is not given to the
// variables that follow it when the optimizer runs.
void keep_slots_of_closed_block() {
  // With a parent offset of 8 and an inner block that took the frame to 24, the next sibling block
  // starts at 8 again without the optimizer, but at 24 with it. Level 1 is left out because the
  // level around it is file scope, which has no frame.
  if (!(optflags & OPT_ON) || tables.closing_prototype || nesting < 2) return;
  int64_t &parent = tables.levels[nesting - 1].offset;
  if (parent < tables.max_offset) parent = tables.max_offset;
}

}  // namespace

void enter_block() {
  if (nesting >= MAX_NESTING) {
    error(9, nesting);
    return;
  }
  // A function starts its frame at 0; only blocks inside a function continue from the offset of
  // the block around them.
  int64_t parent_offset = nesting > 0 ? tables.levels[nesting].offset : 0;
  ++nesting;
  level_state &l = tables.levels[nesting];
  // Must precede the reset on the next line, which would lose the lists still hanging on this
  // level.
  keep_leftovers(l);
  l = level_state{};
  l.offset = parent_offset;
  l.serial = ++tables.block_serial;
  if (nesting == 1) start_function_scope();
  if (debug_mask & DEBUG_BLOCKS) printf("enter block %d\n", nesting);
}

block_id current_block() {
  if (nesting < 0) return {};
  return {nesting, tables.levels[nesting].serial};
}

// Level numbers are reused, so the serial decides. If two sibling blocks at level 2 get serials 5
// and 6, the id {2, 5} is no longer open while the second one is, although the level matches.
bool block_is_open(block_id b) {
  return b.level >= 0 && b.level <= nesting && tables.levels[b.level].serial == b.serial;
}

void leave_block() {
  bool was_closing = tables.closing_block;
  // Makes close_all_blocks return at once if a hook or an error reached from here calls it, so a
  // half-closed level is not closed again. The old value is restored on each way out.
  tables.closing_block = true;
  release_registers_of_level(nesting);
  if (nesting < 0) {
    error(10);
    tables.closing_block = was_closing;
    return;
  }
  level_state &l = tables.levels[nesting];
  if (debug_mask & DEBUG_BLOCKS) printf("leave block %d vla=%p\n", nesting, static_cast<void *>(l.vla_save));
  // Runs before nesting drops, so the hook can still find the saved variable through
  // vla_save(nesting).
  if (l.vla_save && symbol_hook.vla_restore) symbol_hook.vla_restore();
  if (nesting >= 2) {
    retire_inner_level(l);
    keep_slots_of_closed_block();
  } else if (nesting == 1) close_function_scope(l);
  else close_file_scope(l);
  l.vla_save = nullptr;
  --nesting;
  tables.closing_block = was_closing;
}

void enter_prototype_block() {
  // Read before enter_block, which sets max_offset to 0 when the prototype opens level 1. The
  // value is stored in the new level, so nested prototypes each restore their own.
  int64_t outer_max = tables.max_offset;
  enter_block();
  current_level().outer_max_offset = outer_max;
}

void leave_prototype_block() {
  int64_t outer_max = nesting >= 0 ? current_level().outer_max_offset : tables.max_offset;
  bool was = tables.closing_prototype;
  tables.closing_prototype = true;
  leave_block();
  tables.closing_prototype = was;
  tables.max_offset = outer_max;
}

void enter_file_scope() {
  nesting = -1;
  enter_block();
}

void close_all_blocks() {
  if (tables.closing_block) return;
  while (nesting >= 0) leave_block();
}

char *add_identifier(const char *text, int length) {
  if (length <= 0) return empty_identifier;
  return add_identifier_at(nesting, text, static_cast<size_t>(length));
}

// For names that must outlive the current block: add_var uses it for externals, whose records stay
// until file scope closes even when declared inside a function.
char *add_file_identifier(const char *text, int length) {
  if (length <= 0) return empty_identifier;
  return add_identifier_at(0, text, static_cast<size_t>(length));
}

// ---- frame, variable-length arrays, registers, labels ----------------------------

int64_t frame_offset(int level) {
  // Checks the table range and not nesting, so a closed level still answers with its last offset
  // until it is entered again.
  if (level < 0 || level > MAX_NESTING) return 0;
  return tables.levels[level].offset;
}

int64_t max_frame_size() { return tables.max_offset; }

void grow_frame(int64_t size) {
  level_state &l = current_level();
  l.offset += size;
  if (l.offset > tables.max_offset) tables.max_offset = l.offset;
}

int64_t parameter_area_size() { return tables.parameter_offset; }

var_desc *vla_save(int level) {
  if (level < 0 || level > MAX_NESTING) return nullptr;
  return tables.levels[level].vla_save;
}

void set_vla_save(var_desc *v) { current_level().vla_save = v; }

void reserve_register(int r) {
  if (r <= 0 || r >= REGISTER_SLOTS || nesting < 0) ierror(0);
  // If level 1 holds a register and level 2 asks for it, the slot stays at 1, and leaving level 2
  // does not release it.
  if (tables.reserved_level[r] >= 0) return;  // an outer level keeps it
  tables.reserved_level[r] = nesting;
  tables.reserved_mark[r] = regsa[r];
  regsa[r] = 1;
}

int register_reservation_level(int r) {
  if (r <= 0 || r >= REGISTER_SLOTS) return -1;
  return tables.reserved_level[r];
}

// Never reset between functions, so labels stay distinct across the whole unit; static variables
// take their numbers here too.
int new_label() { return ++tables.label_counter; }
int label_count() { return tables.label_counter; }

// ---- lists ----------------------------------------------------------------------

var_desc *first_var(int level) {
  if (level < 0 || level > MAX_NESTING) return nullptr;
  return tables.levels[level].vars.first;
}

struct_desc *first_sd(int level) {
  if (level < 0 || level > MAX_NESTING) return nullptr;
  return tables.levels[level].sds.first;
}

TagEntry *first_si(int level) {
  if (level < 0 || level > MAX_NESTING) return nullptr;
  return tables.levels[level].tags.first;
}

var_desc *retired_variables() { return tables.retired_vars.first; }

void keep_function_scope_variables() { tables.keep_function_variables = true; }

void reset_symbols() {
  // A run that stopped in the middle of a close leaves this flag set, and close_all_blocks would
  // then do nothing.
  tables.closing_block = false;
  close_all_blocks();
  nesting = -1;
  release_tags(tables.kept_tags);
  free_names(tables.kept_names);
}
