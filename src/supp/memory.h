// Allocation wrappers: never return a null result (out of memory ends the run
// with message 12), optionally trace (debug 32768), track (debug 65536) and
// check (dmalloc: hidden size header, fill bytes) every block.
#pragma once
#include <cstddef>

constexpr unsigned char DMALLOC_FRESH_BYTE = 0xAA;  // fill of a new block
constexpr unsigned char DMALLOC_FREED_BYTE = 0xBB;  // fill of a freed block

void *mymalloc(size_t size);
void *myrealloc(void *p, size_t size);
void myfree(void *p);
char *mystrdup(const char *s);

// Number of live blocks in the tracking list (debug 65536), for checks.
size_t tracked_block_count();
