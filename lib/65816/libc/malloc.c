/* malloc, calloc, realloc and free over the heap: the memory between the bounds
   that __heap_base and __heap_limit (assembly) return.

   Every block starts with a header holding its size in bytes, header included; a
   free block also holds the address of the next free block after the header. The
   free blocks form one list in address order; neighbours are merged when freed.
   Memory above `top` has never been handed out; a freed block that ends at `top`
   goes back to it. Addresses are unsigned long numbers (converted to pointers only
   to read or write a block), so that the arithmetic may cross bank boundaries.

   In the large model a far pointer cannot reach across a bank boundary, so no
   block may cross one: blocks taken from `top` start in the next bank when they
   would cross it, and merged blocks stay within one bank. */
#include <errno.h>
#include <stdlib.h>
#include <string.h>

unsigned long __heap_base(void);
unsigned long __heap_limit(void);

#if defined(__MNEAR)
#define TO_POINTER(address) ((void *)(unsigned int)(address))
#define TO_ADDRESS(pointer) ((unsigned long)(unsigned int)(pointer))
#elif defined(__PTR24)
/* A 3-byte pointer takes the low three bytes of the address (a cast from the
   4-byte integer would do the same, with a warning). */
static void *to_pointer(unsigned long address)
{
    void *pointer;
    memcpy(&pointer, &address, sizeof pointer);
    return pointer;
}
#define TO_POINTER(address) to_pointer(address)
#define TO_ADDRESS(pointer) ((unsigned long)(pointer))
#else
#define TO_POINTER(address) ((void *)(address))
#define TO_ADDRESS(pointer) ((unsigned long)(pointer))
#endif

#if !defined(__MNEAR) && !defined(__MHUGE)
#define BANKED_BLOCKS 1
#else
#define BANKED_BLOCKS 0
#endif

/* The header words: in the tiny model every size and address of the heap fits in
   16 bits. */
#ifdef __MNEAR
typedef unsigned int heap_word;
#else
typedef unsigned long heap_word;
#endif

#define UNIT ((unsigned long)sizeof(heap_word))
#define MIN_BLOCK (2 * UNIT)

struct heap_state {
    unsigned long top;       /* first address never handed out */
    unsigned long limit;     /* end of the heap; 0 before the first use */
    unsigned long free_list; /* first free block, 0 when none */
};

static struct heap_state heap;

static unsigned long size_of(unsigned long block)
{
    return *(heap_word *)TO_POINTER(block);
}

static void set_size(unsigned long block, unsigned long size)
{
    *(heap_word *)TO_POINTER(block) = (heap_word)size;
}

static unsigned long next_of(unsigned long block)
{
    return *(heap_word *)TO_POINTER(block + UNIT);
}

static void set_next(unsigned long block, unsigned long next)
{
    *(heap_word *)TO_POINTER(block + UNIT) = (heap_word)next;
}

/* Whether [start, start + size) may form one block. */
static int fits_one_bank(unsigned long start, unsigned long size)
{
    if (!BANKED_BLOCKS)
        return 1;
    return ((start ^ (start + size - 1)) >> 16) == 0;
}

static void start_heap(void)
{
    heap.top = (__heap_base() + UNIT - 1) / UNIT * UNIT;
    heap.limit = __heap_limit();
    if (heap.limit < heap.top)
        heap.limit = heap.top;
}

/* The block size for a request of n bytes, or 0 when no block can be that big. */
static unsigned long block_size_for(unsigned long n)
{
    unsigned long size = (n + UNIT + UNIT - 1) / UNIT * UNIT;
    if (size < n)
        return 0;
    if (size < MIN_BLOCK)
        size = MIN_BLOCK;
    if (BANKED_BLOCKS && size > 0x10000UL)
        return 0;
    return size;
}

/* Inserts a block into the free list in address order and merges it with the
   neighbours it touches. */
static void insert_free(unsigned long block)
{
    unsigned long previous = 0;
    unsigned long next = heap.free_list;
    unsigned long size = size_of(block);
    while (next != 0 && next < block) {
        previous = next;
        next = next_of(next);
    }
    if (next != 0 && block + size == next && fits_one_bank(block, size + size_of(next))) {
        size += size_of(next);
        next = next_of(next);
    }
    set_size(block, size);
    set_next(block, next);
    if (previous == 0) {
        heap.free_list = block;
    } else if (previous + size_of(previous) == block &&
               fits_one_bank(previous, size_of(previous) + size)) {
        set_size(previous, size_of(previous) + size);
        set_next(previous, next);
    } else {
        set_next(previous, block);
    }
}

/* Gives the free blocks that end at `top` back to it. */
static void shrink_top(void)
{
    for (;;) {
        unsigned long previous = 0;
        unsigned long last = heap.free_list;
        if (last == 0)
            return;
        while (next_of(last) != 0) {
            previous = last;
            last = next_of(last);
        }
        if (last + size_of(last) != heap.top)
            return;
        heap.top = last;
        if (previous == 0)
            heap.free_list = 0;
        else
            set_next(previous, 0);
    }
}

/* Takes a block of `size` bytes from the free list (first fit), splitting off the
   rest when it can form a block; 0 when none is big enough. */
static unsigned long take_free(unsigned long size)
{
    unsigned long previous = 0;
    unsigned long block = heap.free_list;
    for (; block != 0; previous = block, block = next_of(block)) {
        unsigned long available = size_of(block);
        unsigned long after;
        if (available < size)
            continue;
        after = next_of(block);
        if (available - size >= MIN_BLOCK) {
            unsigned long rest = block + size;
            set_size(rest, available - size);
            set_next(rest, after);
            after = rest;
            set_size(block, size);
        }
        if (previous == 0)
            heap.free_list = after;
        else
            set_next(previous, after);
        return block;
    }
    return 0;
}

/* Takes a block of `size` bytes from `top`; 0 when the heap is full. In the large
   model the rest of a bank that the block would cross becomes a free block. */
static unsigned long take_top(unsigned long size)
{
    unsigned long block = heap.top;
    if (!fits_one_bank(block, size)) {
        unsigned long next_bank = (block | 0xffffUL) + 1;
        if (next_bank > heap.limit)
            return 0;
        heap.top = next_bank;
        if (next_bank - block >= MIN_BLOCK) {
            set_size(block, next_bank - block);
            insert_free(block);
        }
        block = next_bank;
    }
    if (size > heap.limit - block)
        return 0;
    heap.top = block + size;
    set_size(block, size);
    return block;
}

void *malloc(size_t n)
{
    unsigned long size = block_size_for(n);
    unsigned long block;
    if (heap.limit == 0)
        start_heap();
    block = size == 0 ? 0 : take_free(size);
    if (block == 0 && size != 0)
        block = take_top(size);
    if (block == 0) {
        errno = ENOMEM;
        return NULL;
    }
    return TO_POINTER(block + UNIT);
}

void free(void *pointer)
{
    if (pointer == NULL)
        return;
    insert_free(TO_ADDRESS(pointer) - UNIT);
    shrink_top();
}

void *calloc(size_t count, size_t size)
{
    void *pointer;
    if (size != 0 && count > (size_t)-1 / size) {
        errno = ENOMEM;
        return NULL;
    }
    pointer = malloc(count * size);
    if (pointer)
        memset(pointer, 0, count * size);
    return pointer;
}

/* Shrinks in place, grows in place when the block ends at `top` and the heap has
   room, else moves the contents to a new block. */
void *realloc(void *pointer, size_t n)
{
    unsigned long block, size, old_size;
    void *moved;
    if (pointer == NULL)
        return malloc(n);
    size = block_size_for(n);
    if (size == 0) {
        errno = ENOMEM;
        return NULL;
    }
    block = TO_ADDRESS(pointer) - UNIT;
    old_size = size_of(block);
    if (size <= old_size) {
        if (old_size - size >= MIN_BLOCK) {
            set_size(block, size);
            set_size(block + size, old_size - size);
            insert_free(block + size);
            shrink_top();
        }
        return pointer;
    }
    if (block + old_size == heap.top && size <= heap.limit - block &&
        fits_one_bank(block, size)) {
        heap.top = block + size;
        set_size(block, size);
        return pointer;
    }
    moved = malloc(n);
    if (moved == NULL)
        return NULL;
    memcpy(moved, pointer, (size_t)(old_size - UNIT));
    free(pointer);
    return moved;
}
