// Variable numbering of the function being optimized, the fixed variable
// sets, liveness ("active variables") per block and the deletion of dead
// assignments.
#pragma once
#include <cstdint>
#include <vector>

#include "opt/flow.h"

struct IC;
struct operand;
struct var_desc;

// ---- numbering (valid from num_vars until release_variable_tables) ------------------
// Pointer variables that are dereferenced (and the variables copied to or
// from them) get the indices 0 .. dref_count-1, the other variables up to
// var_count-dref_count-1; the object that pointer i points to has the index
// i + var_count - dref_count.
struct av_state_t {
  int generation = 0;            // numbering runs so far
  int var_count = 0;
  int dref_count = 0;
  size_t set_size = 0;           // bytes of one variable set
  var_desc **vilist = nullptr;   // var_count entries
  bvtype *dref_set = nullptr;    // dereferenced objects
  bvtype *global_set = nullptr;  // extern or file scope, and dereferenced objects
  bvtype *static_set = nullptr;  // static
  bvtype *address_set = nullptr; // address taken, and dereferenced objects
};
extern av_state_t av_state;

void num_vars();
void release_variable_tables();
void print_vi();
// Prints a variable set in the print_flowgraph form (family 0 of flow_hook).
void print_variable_set(FILE *f, const bvtype *set);

// The variable's index in the current numbering, or -1.
int variable_index(const var_desc *v);
// Bit of a change/use entry: the variable, or with DREFOBJ its object (-1: none).
int entry_bit(const var_desc *v, int flags);

// A constant object with an initializer, and the variables whose addresses
// that initializer holds.
bool has_constant_initializer(const var_desc *v);
std::vector<var_desc *> initializer_addresses(const var_desc *v);

// ---- operand helpers shared by the optimizer's modules ------------------------------
bool is_plain_var(const operand &o);     // a variable's contents (not dereferenced, no address)
bool is_dref_var(const operand &o);      // the object a variable points to
// Access type word of one operand of p (0 q1, 1 q2, 2 z).
int access_type(const IC *p, int which);

// ---- liveness and dead assignments ------------------------------------------------
void active_vars(flowgraph *graph);
int dead_assignments(flowgraph *graph);
