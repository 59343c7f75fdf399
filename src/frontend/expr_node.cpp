// Expression tree records: creation, copying, freeing and the debug dump.
#include "frontend/expr_node.h"

#include "frontend/declaration_init.h"
#include "frontend/type_expr.h"
#include "supp/memory.h"
#include "supp/types.h"

// Creates, copies, frees and prints expression trees, in which a node owns its type and its
// argument entries. New nodes start with all other fields zero, and the freeing code relies on
// that to skip absent parts. Copying and freeing both treat compound assignment specially, because
// its operator node shares the left operand with the assignment: the operand must be freed once
// and must stay shared in a copy.
ExprNode *new_node(int kind, ExprNode *left, ExprNode *right) {
  auto *n = static_cast<ExprNode *>(mymalloc(sizeof(ExprNode)));
  *n = ExprNode{};
  n->kind = kind;
  n->left = left;
  n->right = right;
  return n;
}

void add_argument(ExprNode *call, ExprNode *argument) {
  auto *a = static_cast<ArgEntry *>(mymalloc(sizeof(ArgEntry)));
  a->arg = argument;
  a->next = nullptr;
  // Follows the links instead of the entries, so an empty list needs no case of its own.
  ArgEntry **link = &call->alist;
  while (*link) link = &(*link)->next;
  *link = a;
}

void free_node(ExprNode *n) {
  if (!n) return;
  if (n->ntyp) freetyp(n->ntyp);
  for (ArgEntry *a = n->alist; a;) {
    ArgEntry *next = a->next;
    myfree(a);
    a = next;
  }
  // A copied compound literal has a null cl, so its initializer is freed with the original alone.
  if ((n->kind == IC_STRING || n->kind == NODE_COMPOUND_LITERAL) && n->cl) free_clist(n->cl);
  myfree(n);
}

// For x += 1 the tree is SETADD(x, ADD(x, 1)). The inner link to x is cleared first, the recursion
// frees ADD and 1, and x is freed once when the loop moves left.
void free_tree(ExprNode *n) {
  // Iterative along the left operands: chains such as a+b+c+... may be long.
  while (n) {
    // Compound assignment: the operator node's left is the assignment's left.
    if (n->kind == IC_SETADD && n->right && n->right->left == n->left) n->right->left = nullptr;
    free_tree(n->right);
    // The argument trees go first, since free_node releases the entries that lead to them.
    for (ArgEntry *a = n->alist; a; a = a->next) free_tree(a->arg);
    ExprNode *left = n->left;
    free_node(n);
    n = left;
  }
}

namespace {
// Copy of a string's character list (one constant entry per character).
InitEntry *copy_flat_list(const InitEntry *l) {
  InitEntry *first = nullptr, **link = &first;
  for (; l; l = l->next) {
    auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
    *e = *l;
    // The record copy brought the original's links along; clearing them keeps the two lists apart
    // when either is freed.
    e->tree = nullptr;
    e->other = nullptr;
    e->next = nullptr;
    *link = e;
    link = &e->next;
  }
  return first;
}
}  // namespace

ExprNode *copy_tree(const ExprNode *n) {
  if (!n) return nullptr;
  ExprNode *c = new_node(n->kind, nullptr, nullptr);
  *c = *n;
  // The record copy above still points at the original's type, so a clone takes its place.
  c->ntyp = n->ntyp ? clone_typ(n->ntyp) : nullptr;
  c->left = copy_tree(n->left);
  // Copying the right side in the ordinary way would duplicate the shared operand, and the pointer
  // test here and in free_tree would no longer recognise the pair. The operator is therefore
  // rebuilt around c->left.
  if (n->kind == IC_SETADD && n->right && n->right->left == n->left) {
    c->right = copy_tree(n->right->right);
    ExprNode *op = new_node(n->right->kind, c->left, c->right);
    ExprNode *rhs = c->right;
    *op = *n->right;
    op->ntyp = n->right->ntyp ? clone_typ(n->right->ntyp) : nullptr;
    op->left = c->left;
    op->right = rhs;
    op->alist = nullptr;
    c->right = op;
  } else {
    c->right = copy_tree(n->right);
  }
  // Without this reset add_argument would append the copies to the original call's list.
  c->alist = nullptr;
  for (ArgEntry *a = n->alist; a; a = a->next) add_argument(c, copy_tree(a->arg));
  // Constant lists stay with the original (strings are read only).
  if (n->kind == IC_STRING || n->kind == NODE_COMPOUND_LITERAL) c->cl = nullptr;
  if (n->kind == IC_STRING) c->cl = copy_flat_list(n->cl);
  return c;
}

const char *node_kind_name(int kind) {
  if (kind >= 0 && kind <= LAST_NODE_CODE && ic_names[kind]) return ic_names[kind];
  if (kind == NODE_UNARY_PLUS) return "unary-plus";
  return "strange";
}

namespace {
void print_at(FILE *f, const ExprNode *n, int depth) {
  for (int i = 0; i < depth; i++) std::fputs("  ", f);
  if (!n) {
    std::fputs("(null)\n", f);
    return;
  }
  std::fputs(node_kind_name(n->kind), f);
  if (n->identifier) std::fprintf(f, " <%s>", n->identifier);
  if (n->kind == IC_CONSTANT || n->kind == IC_PCONSTANT) {
    std::fputs(" ", f);
    int typf = n->ntyp ? n->ntyp->flags : T_INT;
    host_value v = read_constant(n->val, typf);
    if (is_float_code(type_code_of(typf))) std::fputs(FP_CONSTANT_TEXT, f);
    else if (typf & Q_UNSIGNED) print_unsigned_decimal(f, v.u);
    else print_signed_decimal(f, v.s);
  }
  if (n->kind == IC_BITFIELD) std::fprintf(f, " bf %d:%d", n->bfoffset, n->bfwidth);
  if (n->lvalue) std::fputs(" lvalue", f);
  if (n->sidefx) std::fputs(" sidefx", f);
  if (n->ntyp) {
    std::fputs(" : ", f);
    print_type(f, n->ntyp);
  }
  std::fputc('\n', f);
  if (n->left) print_at(f, n->left, depth + 1);
  if (n->right) print_at(f, n->right, depth + 1);
  // Arguments are indented one step more than operands, which sets them apart from the called
  // function.
  for (const ArgEntry *a = n->alist; a; a = a->next) print_at(f, a->arg, depth + 2);
}
}  // namespace

void print_tree(FILE *f, const ExprNode *n) { print_at(f, n, 0); }
