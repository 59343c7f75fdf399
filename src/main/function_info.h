// What a function does beyond its ICs: the objects it reads and writes, the
// functions it calls, the registers it changes, its stack use, whether it
// returns and whether it may be inlined.  The optimizer fills the record for
// compiled functions; attribute texts (__vattr) and pragmas fill it for the
// others (library and assembly routines).
#pragma once
#include <cstdint>
#include <cstdio>

#include "supp/ic.h"     // IC, varlist
#include "supp/types.h"  // var_desc

// ---- flags ------------------------------------------------------------------------
enum fi_flag : uint64_t {
  FI_ALL_CALLS = 0x1,         // the call list is complete
  FI_ALL_REGS = 0x2,          // the changed-register set is complete
  FI_ALL_USES = 0x4,          // the use list is complete
  FI_ALL_MODS = 0x8,          // the change list is complete
  FI_ALL_STACK = 0x10,        // stack1 and stack2 are known
  FI_ALWAYS_RETURNS = 0x20,
  FI_NEVER_RETURNS = 0x40,
  FI_NOSIDEFX = 0x80,         // no side effects
  FI_WARNED_REGS = 0x200,     // missing register information already reported (318)
  FI_USES_VLA = 0x400,        // calls __allocvla
  FI_NOINLINE = 0x800,        // must not be inlined
  FI_FULL_INLINE = 0x1000,    // prepared for full inlining
};

// ---- the record -------------------------------------------------------------------
// Lists are arrays of `count` entries.  An entry without a variable stands for
// any memory of the class given by its flags (readmem/writemem); for a named
// object the flags hold the object's type word.
struct function_info {
  IC *inline_code;            // ICs as the parser produced them (inlining, cross-module)
  IC *inline_end;             // last IC of inline_code
  IC *saved_ics;              // optimized ICs kept for final generation (cross-module)
  var_desc *local_statics;    // the function's local static variables
  var_desc *saved_vars;       // variables saved with the inline code
  char *inline_asm;           // body of a function defined as inline assembly
  uint64_t flags;             // fi_flag bits
  int32_t call_cnt, use_cnt, change_cnt;
  varlist *call_list;         // called functions
  varlist *use_list;          // objects read
  varlist *change_list;       // objects written
  int64_t stack_size;         // frame size of the compiled function
  uint64_t regs_changed;      // bit r: register r (1..MAXR) may be changed
  uint64_t stack1, stack2;    // stack use on the two stacks (valid with FI_ALL_STACK)
  int64_t inline_size;        // IC count when prepared for inlining, -1 before
};

// ---- hooks of the symbol tables -------------------------------------------------------
// The attribute texts and pragmas name variables; the symbol tables own them.
// The hooks start as the symbol tables' find_visible_var, find_ext_var and
// free_var (tests may replace them).  A hook set to nullptr finds nothing, or
// leaves the variable lists with their owner when a record is freed.
struct function_info_hooks {
  var_desc *(*find_var)(const char *name) = nullptr;      // every visible variable
  var_desc *(*find_ext_var)(const char *name) = nullptr;  // file scope only
  void (*free_var_list)(var_desc *first) = nullptr;       // frees a list linked through next
};
extern function_info_hooks fi_hook;

// ---- operations -----------------------------------------------------------------------
function_info *new_fi();                  // all fields 0, inline size -1
// Frees both IC lists, the local variable lists (through fi_hook), the three
// lists and the inline assembly text.  Accepts nullptr.
void free_fi(function_info *fi);
// The record of a variable, created on first need.
function_info *fi_of(var_desc *v);

// Appends one entry to a list of the record.
void fi_add_call(function_info *fi, var_desc *v, int flags);
void fi_add_use(function_info *fi, var_desc *v, int flags);
void fi_add_change(function_info *fi, var_desc *v, int flags);

// Applies the variable's __vattr text, then the __attr text of its type
// (where __readsmem/__writesmem write), to its record (created by the first
// attribute that needs one): readmem(n), writemem(n), varused(a,b/c),
// varchanged(...), regused(a/x,...), stack1(n), stack2(n), noreturn(),
// alwaysreturn(), nosidefx(), noinline().  Entries already in the record
// are not added again (the text is applied at every declaration).  Reports
// errors 76, 82 and warning 220 for bad lists; a malformed number is an
// internal error.
void apply_function_attributes(var_desc *v);

// ---- reading attribute and pragma texts -----------------------------------------------
constexpr int FI_NAME_SIZE = 512;         // names keep at most 511 characters
// Copies the identifier at `s` (a letter or '_', then letters, digits and
// '_') into `name`, cut to 511 characters; returns the position after all of
// its characters.  No identifier: `name` becomes empty.
const char *scan_identifier(const char *s, char name[FI_NAME_SIZE]);
const char *skip_blanks(const char *s);   // spaces, tabs and other white space

// Register number (1..MAXR) whose name is `name`, or 0.  With `skip_pairs`
// register pairs are not considered.
int register_by_name(const char *name, bool skip_pairs);

// Writes the record in the dump format (pragma pfi, debug traces).
void print_fi(FILE *f, const function_info *fi);
