/* Linked lists, trees, unions and bit-fields. */
struct node {
  int key;
  struct node *next;
};

struct tree {
  struct tree *left, *right;
  long value;
  unsigned char height;
};

union number {
  long l;
  float f;
  unsigned char bytes[4];
};

struct flags {
  unsigned ready : 1;
  unsigned mode : 3;
  signed level : 4;
  /* The zero width makes count start in a new storage unit. */
  unsigned : 0;
  unsigned count : 8;
};

struct point { int x, y; };
struct rect { struct point lo, hi; };

static struct node pool[32];
/* Index of the next unused node. It only grows, so nodes are not reused. */
static int pool_used;

struct node *new_node(int key) {
  /* All 32 nodes are taken; callers must check for null. */
  if (pool_used >= (int)(sizeof pool / sizeof pool[0])) return 0;
  struct node *n = &pool[pool_used++];
  n->key = key;
  n->next = 0;
  return n;
}

struct node *push_front(struct node *head, int key) {
  struct node *n = new_node(key);
  /* With the pool used up, the list comes back unchanged. */
  if (!n) return head;
  n->next = head;
  return n;
}

struct node *reverse(struct node *head) {
  struct node *prev = 0;
  while (head) {
    /* Saved first, because the next line overwrites the link. */
    struct node *next = head->next;
    head->next = prev;
    prev = head;
    head = next;
  }
  return prev;
}

int list_sum(const struct node *n) {
  int s = 0;
  for (; n; n = n->next) s += n->key;
  return s;
}

struct node *insert_sorted(struct node *head, struct node *n) {
  /* link points at the pointer to be changed, so inserting at the head needs no special case. The
     strict comparison puts n before nodes with an equal key. */
  struct node **link = &head;
  while (*link && (*link)->key < n->key) link = &(*link)->next;
  n->next = *link;
  *link = n;
  return head;
}

static int height(const struct tree *t) { return t ? t->height : 0; }

long tree_sum(const struct tree *t) {
  if (!t) return 0;
  return t->value + tree_sum(t->left) + tree_sum(t->right);
}

/* The children's heights must already be right, so update from the bottom up. A missing child
   counts as 0, which gives a leaf height 1. */
void fix_height(struct tree *t) {
  int l = height(t->left), r = height(t->right);
  t->height = (unsigned char)((l > r ? l : r) + 1);
}

unsigned char low_byte(union number *n) { return n->bytes[0]; }

long bits_of(float f) {
  union number u;
  u.f = f;
  /* Reads back the stored bytes of the float; its value is not converted. */
  return u.l;
}

int flags_value(struct flags *f) {
  f->ready = 1;
  f->mode = 5;
  f->level = -3;
  /* count has 8 bits and wraps: 255 becomes 1, and the function then returns 1 + 5 - 3 + 1 = 4. */
  f->count += 2;
  return f->ready + f->mode + f->level + f->count;
}

int area(const struct rect *r) { return (r->hi.x - r->lo.x) * (r->hi.y - r->lo.y); }

/* r is a copy, so the caller's rectangle does not change. */
struct rect grow(struct rect r, int by) {
  r.lo.x -= by;
  r.lo.y -= by;
  r.hi.x += by;
  r.hi.y += by;
  return r;
}

struct point midpoint(struct point a, struct point b) {
  struct point m = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  return m;
}

/* The low edges belong to the rectangle and the high edges do not. */
int contains(const struct rect *r, struct point p) {
  return p.x >= r->lo.x && p.x < r->hi.x && p.y >= r->lo.y && p.y < r->hi.y;
}

int compound_area(void) {
  return area(&(struct rect){{0, 0}, {3, 4}});
}

/* The highest designator sets the length to 4; elements 1 and 2 are zero. */
static const struct point corners[] = {[0] = {0, 0}, [3] = {.y = 9, .x = 2}};

/* The mask keeps the index within the four elements. */
int corner_x(int i) { return corners[i & 3].x; }
