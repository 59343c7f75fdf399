// Intermediate code: IC and operand records, the operation codes and their
// printed names, the current IC list with append_ic and its simplifications,
// list copying and the textual dump.
#pragma once
#include <cstdint>
#include <cstdio>
#include "supp/const.h"

struct var_desc;
struct addressing_mode;  // attached by the code generator; allocated with mymalloc

// ---- operands -----------------------------------------------------------------
enum operand_flag : int {
  OP_CONST = 0x1,    // constant in val
  OP_VAR = 0x2,      // variable v at byte offset val.vmax
  OP_SCRATCH = 0x8,  // temporary of IC generation, dies after its single use
  DREFOBJ = 0x20,    // the object the operand points to
  OP_REG = 0x40,     // register reg (with OP_VAR: the variable lives there)
  VARADR = 0x80,     // address of the variable
  OP_CONSTVAR = 0x200,  // with OP_VAR: a const-var of the register allocator (a constant)
};

struct operand {
  int flags;             // operand_flag bits; 0: absent
  int reg;
  int dtyp;              // access type word of a DREFOBJ operand
  var_desc *v;
  addressing_mode *am;
  const_record val;
};

// ---- operation codes (shared with expression-tree node kinds) -------------------
enum ic_code : int {
  IC_STRANGE = 0, IC_SEQUENCE = 1, IC_MOVE = 2, IC_SETADD = 3, IC_SETSUB = 4,
  IC_SETMUL = 5, IC_SETDIV = 6, IC_SETMOD = 7, IC_SETAND = 8, IC_SETEOR = 9,
  IC_SETOR = 10, IC_SETLSL = 11, IC_SETLSR = 12, IC_COND = 13, IC_LOR = 14,
  IC_LAND = 15, IC_OR = 16, IC_EOR = 17, IC_AND = 18, IC_EQ = 19, IC_NEQ = 20,
  IC_LT = 21, IC_LE = 22, IC_GT = 23, IC_GE = 24, IC_LSL = 25, IC_LSR = 26,
  IC_ADD = 27, IC_SUB = 28, IC_MUL = 29, IC_DIV = 30, IC_MOD = 31, IC_NEGATE = 32,
  IC_NOT = 33, IC_PREINC = 34, IC_POSTINC = 35, IC_PREDEC = 36, IC_POSTDEC = 37,
  IC_NEG = 38, IC_DREF_POINTER = 39, IC_ADDRESS = 40, IC_CAST = 41, IC_CALL = 42,
  IC_INDEX = 43, IC_DREF_STRUCT_POINTER = 44, IC_DREF_STRUCT = 45, IC_IDENTIFIER = 46,
  IC_CONSTANT = 47, IC_STRING = 48, IC_MEMBER = 49, IC_CONVERT = 50, IC_CONVERT_SHORT = 51,
  IC_CONVERT_INT = 52, IC_CONVERT_LONG = 53, IC_CONVERT_FLOAT = 54, IC_CONVERT_DOUBLE = 55,
  IC_CONVERT_VOID = 56, IC_CONVERT_POINTER = 57, IC_CONVERT_UCHAR = 58, IC_CONVERT_USHORT = 59,
  IC_CONVERT_UINT = 60, IC_CONVERT_ULONG = 61, IC_ADDRESS_ARRAY = 62, IC_FIRST_ELEMENT = 63,
  IC_PMULT = 64, IC_ALLOCREG = 65, IC_FREEREG = 66, IC_PCONSTANT = 67, IC_TEST = 68,
  IC_LABEL = 69, IC_BEQ = 70, IC_BNE = 71, IC_BLT = 72, IC_BGE = 73, IC_BLE = 74,
  IC_BGT = 75, IC_BRA = 76, IC_COMPARE = 77, IC_PUSH = 78, IC_POP = 79, IC_ADDRESS_STRUCT = 80,
  IC_ADDI2P = 81, IC_SUBIFP = 82, IC_SUBPFP = 83, IC_PUSHREG = 84, IC_POPREG = 85,
  IC_POPARGS = 86, IC_SAVEREGS = 87, IC_RESTOREREGS = 88, IC_IDENTIFIER_LABEL = 89,
  IC_DC = 90, IC_ALIGN = 91, IC_COLON = 92, IC_GETRETURN = 93, IC_SETRETURN = 94,
  IC_MOVEFROMREG = 95, IC_MOVETOREG = 96, IC_NOP = 97, IC_BITFIELD = 98,
};
constexpr int LAST_IC_CODE = 97;    // codes above never occur in an IC
constexpr int LAST_NODE_CODE = 98;
extern const char *const ic_names[LAST_NODE_CODE + 1];   // printed names

inline bool is_branch_code(int c) { return c >= IC_BEQ && c <= IC_BRA; }
inline bool is_cond_branch_code(int c) { return c >= IC_BEQ && c <= IC_BGT; }
// The branch that tests the same condition with the compared operands swapped.
inline int swapped_branch_code(int c) {
  switch (c) {
    case IC_BLT: return IC_BGT;
    case IC_BGT: return IC_BLT;
    case IC_BLE: return IC_BGE;
    case IC_BGE: return IC_BLE;
    default: return c;
  }
}
inline int complement_branch(int c) { return (c % 2 == 0) ? c + 1 : c - 1; }
struct IC;
// Whether the conditional branch may become its complement: not a relational
// branch after a floating comparison, where an unordered result (a NaN) takes
// neither a branch nor its complement.
bool branch_complement_allowed(const IC *branch);

// ---- IC record ------------------------------------------------------------------
struct varlist {         // entry of a change, use or call-target list
  var_desc *v;
  int flags;
};

enum ic_mark : int {
  IC_LOOP_MARK = 1,  // label starting a while-loop body, or bra to a loop test
  EFF_IC = 2,        // effective IC (address through Y)
  IC_UNROLLED = 4,   // branch closing a loop that unrolling produced (not unrolled again)
};

struct IC {
  IC *prev, *next;
  int code;
  int typf;              // type word; label number for labels and branches
  int typf2;             // convert source, shift-count type, pointer type, move alignment
  int defindex, expindex, copyindex;
  int change_cnt, use_cnt, call_cnt;
  int line;
  varlist *change_list, *use_list, *call_list;
  operand q1, q2, z;
  const char *file;
  int arg_cnt;
  IC **arg_list;
  IC *copy;
  int marks;             // ic_mark bits
};

// ---- the current list and its state -----------------------------------------------
extern IC *first_ic, *last_ic;
extern int64_t ic_count;           // ICs appended
extern int current_line;           // copied into each new IC
extern const char *current_file;
extern int64_t current_weight;     // usage weight of the current loop depth
extern bool ic_suppressed;              // IC generation suppressed
extern bool keep_unreachable_code; // front end: do not drop ICs after bra
extern bool function_uses_float;   // set by append_ic, read by the code generator

// Hooks of IC generation and the front end (nullptr: not installed).
extern void (*release_scratch_register)(int r);   // releases a scratch register
extern void (*vla_label_hook)(int label);         // a label was appended (vla jump check)

// Stack-restore ranges of variable-length arrays: the ICs first..end (along
// next links) belong to `branch`; removing that branch turns them into nop.
struct stack_restore_range {
  IC *branch;
  IC *first, *end;
  int level;
  stack_restore_range *next;
};
void record_stack_restore_range(int level, IC *branch, IC *first, IC *end);
void clear_stack_restore_ranges(int level);      // the block level is left

// ---- operations --------------------------------------------------------------------
IC *new_IC();                       // all fields cleared
// Appends ic (from new_IC) to the current list with the simplifications; takes
// ownership: an IC that is dropped or not appended is freed.
void append_ic(IC *ic);
void gen_label(int label);          // appends a label IC
void remove_IC(IC *p);              // unlinks from the current list and frees
void free_single_IC(IC *p);         // frees one IC not in a list
void free_IC(IC *list);             // frees a list
IC *clone_ic_list(IC *first);       // copy of a list; old->copy points to each copy
bool same_operand(const operand *a, const operand *b);
// Whether the operand names a whole local that the front end ties to a
// register (a __reg variable, or the variable of an argument register in the
// optimizer's form of a call): the code generator uses the register there
// and never the variable's memory.  A stack parameter is not tied: an
// operand naming it is the load of the parameter into its register.
bool names_tied_register(const operand &o);

// ---- dump ------------------------------------------------------------------------
void print_operand(FILE *f, const operand *o, int typf);
void print_IC(FILE *f, const IC *p);
void print_ic_list(FILE *f, const IC *first);

// For the code generator: swaps q1 and q2 of a commutative IC when z and q2
// overlap in registers; `exchangeable` decides for add-int-to-pointer (nullptr:
// never).  Returns 1 when the IC is now free of the overlap.
int swap_overlapping_operands(IC *p, int (*exchangeable)(int typf, int typf2));
