// Initializer lists: sparse, index-sorted lists of constant or expression
// entries attached to the variables they initialize.
#pragma once
#include <cstdint>
#include "supp/const.h"

struct ExprNode;  // expression trees (front end)

constexpr int64_t INIT_RUNTIME = -1;      // element computed at run time
constexpr int64_t INIT_WHOLE_OBJECT = -2; // whole struct/union given by an expression

struct InitEntry {
  const_record val;      // the constant, valid when `tree` is none and there is no sub-list
  ExprNode *tree;        // non-constant element, address constant or whole-object copy
  int64_t idx;           // array index or member number; INIT_RUNTIME, INIT_WHOLE_OBJECT
  InitEntry *other;      // sub-list of an aggregate element
  InitEntry *next;
};
