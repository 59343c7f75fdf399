// Call sequences: argument evaluation (last argument first) with push ICs or
// moves into argument registers, saving and restoring the registers a call
// may change, the call IC, the returned value (get-return), and library calls
// on given operands for the optimizer's library-call insertion.
#pragma once
#include <cstdint>
#include <vector>

struct ExprNode;
struct IC;
struct operand;
struct type_desc;
struct var_desc;

// Lowers a call node that the lowering neither inlines nor expands: passes the
// arguments, saves the live registers the callee may change, appends the call
// IC (q1 the function, or the DREFOBJ pointer for a call through a pointer;
// q2 the bytes pushed), takes the result with get-return into call->o (absent
// for void) and restores the saved registers.  The callee (call->left) has
// not been lowered yet.
void gen_call(ExprNode *call);

// Generates a call of the named function with one or two operands (q2 may be
// nullptr), typed with type words t1 and t2, into the current IC list; the
// last IC appended is the get-return, whose target holds the result (also
// copied to *result when result is not nullptr).  The function is declared as
// a runtime routine of the code generator on first use (see
// lower_library_call; result_typf is the type word of the value the routine
// computes, 0: int).  Used by the optimizer's library-call insertion and by
// the lowering.  nullptr (and the constant 0 as the result) when the call
// cannot be typed: the source declares the name otherwise (reported).
IC *gen_libcall(const char *name, const operand *q1, int t1, const operand *q2, int t2,
                operand *result, int result_typf = 0);

// The registers a call of `callee` (nullptr: unknown) may change, bit r for
// register r: its complete changed-register set, else the code generator's
// scratch registers.
uint64_t call_changed_registers(const var_desc *callee);

// A register saved around a call, and the variable that holds its value.
struct saved_register {
  int reg;
  var_desc *save;
};
using saved_registers = std::vector<saved_register>;

// Saves (before a call) the allocated registers that a call of `callee` may
// change with move-from-reg ICs, skipping those that overlap `except` (bit r);
// returns the saved registers.  Restoring reloads them with move-to-reg ICs,
// skipping those that overlap `except` (the result register), and gives
// their save variables back.
saved_registers save_registers_for_call(const var_desc *callee, uint64_t except);
void restore_registers_after_call(const saved_registers &saved, uint64_t except);
