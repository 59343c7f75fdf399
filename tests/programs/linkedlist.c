/* A singly linked list in a static pool of nodes with its own free list: sorted
   insertion, removal (nodes go back to the free list and are reused), reversal, merge
   sort of the list, a split into even and odd values, and cycle detection with two
   pointers on a list that is deliberately made circular. */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

/* Every node comes from the static pool: take moves one off the free list and give_back returns
   it, with in_use counting the difference. The list functions only relink nodes, so a node belongs
   to one list at a time. main must call init_pool first, and it prints in_use between phases to
   show that no node is lost. */
struct node { int16_t value; struct node *next; };

#define POOL 64
static struct node pool[POOL];
static struct node *free_list;
static int in_use;

static void init_pool(void)
{
    int i;
    for (i = 0; i < POOL - 1; i++)
        pool[i].next = &pool[i + 1];
    pool[POOL - 1].next = NULL;
    free_list = pool;
}

/* Returns NULL without changing in_use when the pool is empty. */
static struct node *take(int16_t value)
{
    struct node *n = free_list;
    if (n == NULL)
        return NULL;
    free_list = n->next;
    n->value = value;
    n->next = NULL;
    in_use++;
    return n;
}

/* The node goes to the front, so it is the next one taken. Its old next link is lost, so callers
   must read that first. */
static void give_back(struct node *n)
{
    n->next = free_list;
    free_list = n;
    in_use--;
}

/* head walks over the addresses of links, so inserting at the front needs no special case. A new
   value goes before equal ones. The pool must still have a free node. */
static void insert_sorted(struct node **head, int16_t value)
{
    struct node *n = take(value);
    while (*head && (*head)->value < value)
        head = &(*head)->next;
    n->next = *head;
    *head = n;
}

static int remove_all(struct node **head, int16_t value)
{
    int removed = 0;
    while (*head) {
        /* After a removal head stays put, because the link now holds the next node, which may
           match too. */
        if ((*head)->value == value) {
            struct node *gone = *head;
            *head = gone->next;
            give_back(gone);
            removed++;
        } else {
            head = &(*head)->next;
        }
    }
    return removed;
}

static struct node *reverse(struct node *head)
{
    struct node *done = NULL;
    while (head) {
        /* Saved before the link is turned round, or the rest of the list would be lost. */
        struct node *next = head->next;
        head->next = done;
        done = head;
        head = next;
    }
    return done;
}

static struct node *merge_sort(struct node *head)
{
    struct node *slow = head, *fast, *second, *result = NULL, **tail = &result;
    if (head == NULL || head->next == NULL)
        return head;
    /* Starting fast one node ahead splits a pair into one and one. Starting both at head would
       leave second empty and the recursion would never end. */
    for (fast = head->next; fast && fast->next; fast = fast->next->next)
        slow = slow->next;
    second = slow->next;
    slow->next = NULL;
    head = merge_sort(head);
    second = merge_sort(second);
    while (head && second) {
        /* The strict comparison takes from head on a tie, which keeps equal values in order. */
        struct node **smaller = second->value < head->value ? &second : &head;
        *tail = *smaller;
        /* tail must be set before *smaller moves on, or it would point into the wrong node. */
        tail = &(*smaller)->next;
        *smaller = (*smaller)->next;
    }
    *tail = head ? head : second;
    return result;
}

/* Inside a cycle fast gains one node on slow per round, so they must meet; without one fast
   reaches the end. */
static int has_cycle(const struct node *head)
{
    const struct node *slow = head, *fast = head;
    while (fast && fast->next) {
        slow = slow->next;
        fast = fast->next->next;
        if (slow == fast)
            return 1;
    }
    return 0;
}

static void show(const char *label, const struct node *n)
{
    print_str(label);
    for (; n; n = n->next) {
        putchar(' ');
        print_int(n->value);
    }
    putchar('\n');
}

int main(void)
{
    struct node *sorted = NULL, *shuffled = NULL, *evens = NULL, *odds = NULL, *n, *last;
    uint16_t seed = 7;
    int i;

    init_pool();
    for (i = 0; i < 12; i++) {
        /* The first seed is 7 * 75 + 74 = 599, which gives the value 599 % 50 - 10 = 39. */
        seed = (uint16_t)(seed * 75u + 74u);
        insert_sorted(&sorted, (int16_t)(seed % 50 - 10));
    }
    show("sorted", sorted);
    i = remove_all(&sorted, sorted->value);
    /* Packs both counts into one number: one -9 and three 31s print as 13. */
    i = i * 10 + remove_all(&sorted, 31);
    print_labelled("removed", i);
    print_labelled("in use", in_use);
    sorted = reverse(sorted);
    show("reversed", sorted);

    for (i = 0; i < 20; i++) {
        n = take((int16_t)((i * 37) % 23 - 11));
        n->next = shuffled;
        shuffled = n;
    }
    print_labelled("in use", in_use);
    shuffled = merge_sort(shuffled);
    show("merged", shuffled);
    while (shuffled) {
        /* The lowest bit also marks negative odd values. Moving nodes front to front turns
           ascending order into descending. */
        struct node **target = (shuffled->value & 1) ? &odds : &evens;
        n = shuffled;
        shuffled = n->next;
        n->next = *target;
        *target = n;
    }
    show("evens", evens);
    show("odds", odds);
    print_labelled("cycle", has_cycle(odds));
    for (last = odds; last->next; last = last->next)
        ;
    last->next = odds->next->next;
    print_labelled("cycle", has_cycle(odds));
    /* The cycle must be opened again, or the loop below would return nodes twice. */
    last->next = NULL;
    while (odds) {
        n = odds;
        odds = odds->next;
        give_back(n);
    }
    print_labelled("in use", in_use);
    /* Empties the pool to count it: 64 - 18 in use leaves 46. */
    for (i = 0; take((int16_t)i) != NULL; i++)
        ;
    print_labelled("pool left", i);
    return 0;
}
