// Expression trees: the node record the parser builds, the typing stage types
// and rewrites, and IC generation lowers; creation, copying, freeing and a
// debug printer.
#pragma once
#include <cstdint>
#include <cstdio>

#include "supp/const.h"
#include "supp/ic.h"

struct type_desc;
struct InitEntry;
struct ExprNode;

// Node kinds besides the IC codes (supp/ic.h) that occur only in trees.
constexpr int NODE_COMPOUND_LITERAL = 99;  // (type){...}
constexpr int NODE_REINTERPRET = 100;      // left operand's value under the node's type
constexpr int NODE_UNARY_PLUS = 101;       // +x: the typing replaces it by the promoted value

// One argument of a call, in source order.
struct ArgEntry {
  ExprNode *arg;
  ArgEntry *next;
};

// One node; every field zero and absent when created, except kind and operands.
struct ExprNode {
  int32_t kind;          // IC code or NODE_* above
  int32_t lvalue;        // designates an object
  int32_t sidefx;        // evaluating the subtree has side effects
  int32_t bfwidth;       // bitfield (98): width in bits
  int32_t bfoffset;      // bitfield (98): bit position of the least significant bit
  int32_t saved_typf;    // type code written back before a second lowering; 0 unused
  type_desc *ntyp;       // owned; absent before typing (except constants, strings, casts)
  ExprNode *left, *right;
  ArgEntry *alist;       // call (42): arguments
  char *identifier;      // identifier (46), member (49): owned by its nesting level
  InitEntry *cl;         // string (48): characters; compound literal (99): initializer
  const_record val;      // constant (47); compound literal: nonzero = not constant
  operand o;             // result operand of lowering; o.v: the identifier's variable
};

// A node of `kind` with the given operands, every other field zero.
ExprNode *new_node(int kind, ExprNode *left, ExprNode *right);
// Appends an argument entry at the end of a call's list.
void add_argument(ExprNode *call, ExprNode *argument);
// Frees one node's own parts (type, argument entries, string constant list)
// and the record, not its operands.
void free_node(ExprNode *n);
// Frees a whole tree: operands, arguments, types.  A compound assignment's
// operator node shares its left operand with the assignment; it is freed once.
void free_tree(ExprNode *n);
// Deep copy of a tree: types cloned, identifiers shared, string characters
// copied; a compound literal's initializer stays with the original.
ExprNode *copy_tree(const ExprNode *n);

// Printed name of a node kind ("add", "constant", ...); "strange" if none.
const char *node_kind_name(int kind);
// Indented debug dump of a tree, one node a line.
void print_tree(FILE *f, const ExprNode *n);
